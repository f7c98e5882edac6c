#pragma once
// A headless window to lay widgets out in, and probes into what they painted.
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "support/headless_imgui.hpp"
#include "ui/widgets/theme.hpp"

struct WidgetHost {
  HeadlessImGui gui;
  WidgetHost() { apply_style_settings(ImGui::GetStyle()); }

  ImVec2 origin{20, 20};
  ImVec2 size{600, 400};

  // One frame with `body` laid out from `origin` in a plain window, `size` available.
  void frame(const std::function<void()>& body) {
    gui.frame([&] { frame_body(body); });
  }
  // Two frames with the pointer at `pos`: the first lets the window under it be found.
  void hover(ImVec2 pos, const std::function<void()>& body) {
    gui.io().MousePos = pos;
    frame(body);
    frame(body);
  }
  void click(ImVec2 pos, const std::function<void()>& body) {
    gui.click(pos, [&] { frame_body(body); });
  }

 private:
  void frame_body(const std::function<void()>& body) {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(origin.x + size.x, origin.y + size.y));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("host", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    ImGui::PopStyleVar();
    ImGui::SetCursorScreenPos(origin);
    body();
    ImGui::End();
  }
};

// The bounding box of the host window's vertices of one colour, and the index of the first of them.
struct Painted {
  ImVec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
  int first = -1;
  int count = 0;
};

// `first` follows the drawing order (the index buffer), which layers reorder, not the vertex order.
// Anti-aliased fills keep their solid colour 0.5 px inside the shape's edge.
inline Painted painted(ImU32 colour, const char* window_name = "host") {
  Painted out;
  ImGuiWindow* window = ImGui::FindWindowByName(window_name);
  if (window == nullptr) return out;
  const ImDrawList& list = *window->DrawList;
  int position = 0;
  for (const ImDrawCmd& command : list.CmdBuffer) {
    for (unsigned int i = 0; i < command.ElemCount; ++i, ++position) {
      const ImDrawVert& vertex = list.VtxBuffer[static_cast<int>(command.VtxOffset + list.IdxBuffer[command.IdxOffset + i])];
      if (vertex.col != colour) continue;
      if (out.first < 0) out.first = position;
      ++out.count;
      out.min = ImVec2(std::min(out.min.x, vertex.pos.x), std::min(out.min.y, vertex.pos.y));
      out.max = ImVec2(std::max(out.max.x, vertex.pos.x), std::max(out.max.y, vertex.pos.y));
    }
  }
  return out;
}

// Whether a tooltip was shown in the last frame.
inline bool tooltip_shown() {
  ImGuiWindow* tooltip = ImGui::FindWindowByName("##Tooltip_00");
  return tooltip != nullptr && tooltip->Active;
}
