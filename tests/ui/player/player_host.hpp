#pragma once
// The whole frame on the player screen (or with the mini player) on a headless App with a stand-in
// player, and ways to find a widget by its label: the pointer is moved over a stretch of the window
// until the widget with that label's id is the hovered one.
#include <imgui.h>
#include <imgui_internal.h>

#include <optional>
#include <string>
#include <string_view>

#include "support/frame_harness.hpp"
#include "ui/widgets/theme.hpp"

// The active window whose name begins with `prefix` ("##player/##body" is the player's body).
inline ImGuiWindow* window_named(std::string_view prefix) {
  for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
    if (std::string_view(window->Name).substr(0, prefix.size()) == prefix && window->Active) return window;
  }
  return nullptr;
}

inline constexpr std::string_view kPlayerBody = "##player/##body";
inline constexpr std::string_view kMiniPlayer = "##mini_player";

// Vertices of `colour` in the window's draw list of the last frame.
inline int painted_count(ImU32 colour, std::string_view window_prefix) {
  ImGuiWindow* window = window_named(window_prefix);
  if (window == nullptr) return 0;
  int count = 0;
  for (const ImDrawVert& vertex : window->DrawList->VtxBuffer)
    if (vertex.col == colour) ++count;
  return count;
}

// The player's bars are shown: the top band's shade is painted.
inline bool controls_shown() { return painted_count(IM_COL32(0, 0, 0, 200), kPlayerBody) > 0; }

struct PlayerHost : FramedApp {
  PlayerHost() { apply_style_settings(ImGui::GetStyle()); }

  void play(Kind kind, std::string name = "Test film", std::string group = "Drama") {
    Item item = make_item(kind, std::move(name), std::move(group));
    item.url = kind == Kind::Live ? "http://tv.example/live/u/p/1.ts" : "http://tv.example/movie/u/p/7.mkv";
    app.play_item(item, "");
    frame();
  }
  // The player reports the file loaded: the status becomes Playing.
  void loaded() {
    player->events.push_back(PlayerEvent{PlayerEvent::FileLoaded, ""});
    frame();
  }
  void fail(std::string text) {
    player->events.push_back(PlayerEvent::error(std::move(text)));
    frame();
  }
  void move_to(ImVec2 at) {
    gui.io().MousePos = at;
    frame();
  }
  void click(ImVec2 at) {
    gui.click(at, [&] { app.update(h.ctx); });
  }
  void double_click(ImVec2 at) {
    click(at);
    click(at);
  }
  // Seconds on the GUI clock (and ImGui's) pass without input, in one frame.
  void wait(double seconds) {
    h.gui_now += seconds;
    gui.frame([&] { app.update(h.ctx); }, static_cast<float>(seconds));
  }

  // Moves the pointer along the row at `y` from `x_from` to `x_to` until the widget labelled `label` in
  // the window named after `window_prefix` is hovered; its place, or none.
  std::optional<ImVec2> find(std::string_view label, std::string_view window_prefix, float y, float x_from, float x_to) {
    const float step = x_to > x_from ? 4.0f : -4.0f;
    for (float x = x_from; step > 0 ? x <= x_to : x >= x_to; x += step) {
      move_to(ImVec2(x, y));
      ImGuiWindow* window = window_named(window_prefix);
      if (window == nullptr) return std::nullopt;
      if (ImGui::GetCurrentContext()->HoveredId == ImHashStr(label.data(), label.size(), window->ID)) {
        return ImVec2(x, y);
      }
    }
    return std::nullopt;
  }
};
