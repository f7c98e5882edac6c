/*
 * show_frame lays out the body inside the margins on an upper draw channel, measures it, and then
 * paints the fill and the outline on the lower channel so that they sit beneath the body. When
 * `full_width` is set, the window's work and content rectangles are narrowed until the body
 * returns, so that its text wraps at the right margin. The whole frame is then submitted as one
 * layout item.
 */
#include "ui/widgets/card_frame.hpp"

#include <imgui_internal.h>

#include <algorithm>

FrameRect show_frame(const FrameLook& look, const std::function<void()>& body) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  // In a skipped window the body is never run and an empty rectangle is returned.
  if (window->SkipItems) return {};
  ImDrawList& painter = *window->DrawList;
  const ImVec2 start = window->DC.CursorPos;
  const float outer_width = look.full_width ? std::max(0.0f, ImGui::GetContentRegionAvail().x) : 0.0f;

  // The body's available width ends at the frame's right margin.
  const float saved_work_max = window->WorkRect.Max.x;
  const float saved_content_max = window->ContentRegionRect.Max.x;
  if (look.full_width) {
    const float inner_max = start.x + outer_width - look.margin_x;
    window->WorkRect.Max.x = inner_max;
    window->ContentRegionRect.Max.x = inner_max;
  }

  // The body draws on a layer above the one the frame is painted on afterwards.
  ImDrawListSplitter layers;
  layers.Split(&painter, 2);
  layers.SetCurrentChannel(&painter, 1);
  ImGui::SetCursorScreenPos(ImVec2(start.x + look.margin_x, start.y + look.margin_y));
  ImGui::BeginGroup();
  body();
  ImGui::EndGroup();
  const ImVec2 inner_max = ImGui::GetItemRectMax();
  window->WorkRect.Max.x = saved_work_max;
  window->ContentRegionRect.Max.x = saved_content_max;

  // A frame sized to its content spans from the start to the body's right edge plus one margin.
  const float width = look.full_width ? outer_width : inner_max.x + look.margin_x - start.x;
  FrameRect rect{start, ImVec2(start.x + width, inner_max.y + look.margin_y)};
  layers.SetCurrentChannel(&painter, 0);
  if ((look.fill & IM_COL32_A_MASK) != 0) painter.AddRectFilled(rect.min, rect.max, look.fill, look.rounding);
  if ((look.outline & IM_COL32_A_MASK) != 0 && look.outline_width > 0) {
    painter.AddRect(rect.min, rect.max, look.outline, look.rounding, 0, look.outline_width);
  }
  layers.Merge(&painter);

  // The cursor goes back to the frame's start, so that ItemSize advances past the whole frame
  // rather than from where the body ended.
  ImGui::SetCursorScreenPos(start);
  const ImVec2 size(rect.max.x - rect.min.x, rect.max.y - rect.min.y);
  ImGui::ItemSize(size);
  ImGui::ItemAdd(ImRect(rect.min, rect.max), 0);
  return rect;
}
