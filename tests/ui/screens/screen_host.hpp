#pragma once
// One screen of an App laid out alone in a headless window, followed by the dialogs as the frame shows
// them, so a test can find what is drawn by its words or its place, click it, and see the App, the
// stored library, the recorded jobs and the toasts. The catalogue screens run on a provider playlist's
// catalogue with a stand-in player.
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "support/app_harness.hpp"
#include "support/drawn_text.hpp"
#include "support/fake_player.hpp"
#include "support/headless_imgui.hpp"
#include "ui/frame/dialog_answers.hpp"
#include "ui/screens/catalog.hpp"
#include "ui/widgets/input.hpp"
#include "ui/widgets/theme.hpp"

struct ScreenHost {
  HeadlessImGui gui;
  AppHarness h;
  App& app;
  std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>();
  std::function<void(App&)> screen;
  std::optional<ImVec2> size;        // the host window's; the display's when none
  std::optional<ImVec2> padding;     // the host window's; the style's when none

  // `shown` draws the screen into the host window.
  ScreenHost(Store store, std::function<void(App&)> shown) : app(h.start(std::move(store))), screen(std::move(shown)) {
    apply_style_settings(ImGui::GetStyle());
    h.forget_startup();
  }
  // The catalogue screens, on `catalog` loaded for the active playlist, with the stand-in player, in a
  // window without padding; `show` picks the screen.
  ScreenHost(Store store, std::shared_ptr<Catalog> catalog)
      : app(h.start(std::move(store))), size(ImVec2(1000, 700)), padding(ImVec2(0, 0)) {
    apply_style_settings(ImGui::GetStyle());
    app.playback.player = BuiltInPlayer::stand_in(player);
    if (!h.loads.empty()) app.apply(catalog_msg(*app.store.active, std::move(catalog), h.loads.back().load_seq));
    h.forget_startup();
  }

  // Shows the catalogue screen of `kind`.
  void show(Kind kind) {
    screen = [kind](App& shown) {
      shown.navigation.screen = Screen::browse(kind);
      if (shown.catalogue.catalog) catalog_screen(shown, *shown.catalogue.catalog, kind);
    };
  }

  void frame() { gui.frame([&] { body(); }); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void click(ImVec2 at) {
    gui.click(at, [&] { body(); });
    gui.io().MousePos = ImVec2(-1000, -1000);  // away, so nothing stays hovered
    frame();
  }
  void double_click(ImVec2 at) {
    click(at);
    click(at);
  }
  void right_click(ImVec2 at) {
    ImGuiIO& io = gui.io();
    io.MousePos = at;
    frame();
    io.MouseDown[1] = true;
    frame();
    io.MouseDown[1] = false;
    frame();
    frame();  // the popup settles a frame late
  }
  // Clicks `text` at its `click_point` after a frame; false when it is not drawn.
  bool click_text(std::string_view text) {
    frame();
    const std::optional<ImVec2> at = click_point(text);
    if (at) click(*at);
    return at.has_value();
  }
  void press(Key key) {
    gui.press_key(static_cast<int>(key), [&] { body(); });
    frame();
  }
  void type(std::string_view text) {
    for (char c : text) gui.io().AddInputCharacter(static_cast<unsigned char>(c));
    frame();
  }
  bool shows(std::string_view text) {
    frame();
    return drawn(text);
  }

 private:
  void body() {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(size.value_or(gui.io().DisplaySize));
    if (padding) ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, *padding);
    ImGui::Begin("host", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    if (padding) ImGui::PopStyleVar();
    if (screen) screen(app);
    ImGui::End();
    show_dialogs(app);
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
