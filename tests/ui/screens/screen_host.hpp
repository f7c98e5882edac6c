#pragma once
// A catalogue screen laid out on its own in a headless window, on an App with a stand-in player and a
// provider playlist, so rows, cards and menus sit at places a test can reach.
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <memory>
#include <string_view>

#include "support/app_harness.hpp"
#include "support/fake_player.hpp"
#include "support/headless_imgui.hpp"
#include "ui/screens/catalog.hpp"
#include "ui/widgets/theme.hpp"

struct ScreenHost {
  HeadlessImGui gui;
  AppHarness h;
  App& app;
  std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>();
  ImVec2 size{1000, 700};

  explicit ScreenHost(Store store, std::shared_ptr<Catalog> catalog) : app(h.start(std::move(store))) {
    apply_style_settings(ImGui::GetStyle());
    app.player_control = player;
    if (!h.loads.empty()) app.apply(catalog_msg(*app.store.active, std::move(catalog), h.loads.back().load_seq));
    h.forget_startup();
  }

  // One frame of the screen of `kind` filling the host window.
  void frame(Kind kind) { gui.frame([&] { body(kind); }); }
  void frames(Kind kind, int n) {
    for (int i = 0; i < n; ++i) frame(kind);
  }
  void click(Kind kind, ImVec2 at) { gui.click(at, [&] { body(kind); }); }
  void double_click(Kind kind, ImVec2 at) {
    click(kind, at);
    click(kind, at);
  }
  void right_click(Kind kind, ImVec2 at) {
    ImGuiIO& io = gui.io();
    io.MousePos = at;
    frame(kind);
    io.MouseDown[1] = true;
    frame(kind);
    io.MouseDown[1] = false;
    frame(kind);
    frame(kind);  // the popup settles a frame late
  }

 private:
  void body(Kind kind) {
    app.screen = Screen::browse(kind);
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("host", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    ImGui::PopStyleVar();
    if (app.catalog) catalog_screen(app, *app.catalog, kind);
    ImGui::End();
  }
};

// The window whose own id part of its name starts with `id` ("grid##live"), the innermost such.
inline ImGuiWindow* window_with_id(std::string_view id) {
  ImGuiWindow* found = nullptr;
  for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
    std::string_view name = window->Name;
    const size_t slash = name.rfind('/');
    std::string_view own = slash == std::string_view::npos ? name : name.substr(slash + 1);
    if (own.substr(0, id.size()) == id && window->Active) found = window;
  }
  return found;
}

// The open popup (a right-click menu), or null.
inline ImGuiWindow* open_popup() {
  ImGuiContext& g = *ImGui::GetCurrentContext();
  if (g.OpenPopupStack.empty()) return nullptr;
  ImGuiWindow* window = g.OpenPopupStack.back().Window;
  return window != nullptr && window->Active ? window : nullptr;
}

// Entries of the open menu: its content height over one entry's pitch.
inline int menu_entries(ImGuiWindow* menu) {
  const float pitch = ImGui::GetFontSize() + ImGui::GetStyle().ItemSpacing.y;
  const float height = menu->DC.CursorMaxPos.y - menu->DC.CursorStartPos.y;
  return static_cast<int>((height + ImGui::GetStyle().ItemSpacing.y) / pitch + 0.5f);
}

// The middle of entry `index` of the open menu.
inline ImVec2 menu_entry(ImGuiWindow* menu, int index) {
  const float pitch = ImGui::GetFontSize() + ImGui::GetStyle().ItemSpacing.y;
  return ImVec2(menu->DC.CursorStartPos.x + 20,
                menu->DC.CursorStartPos.y + static_cast<float>(index) * pitch + ImGui::GetFontSize() / 2);
}
