#pragma once
// The player screen of a headless App with a stand-in player, for the player's floating windows: a
// stream plays, a menu is opened, and its entries are found by their texts and clicked.
#include <imgui.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/frame_harness.hpp"
#include "support/drawn_text.hpp"
#include "ui/widgets/theme.hpp"
#include "ui/widgets/widget_host.hpp"

inline constexpr std::string_view kAudioMenu = "##audio menu";
inline constexpr std::string_view kPlaybackMenu = "##playback menu";
inline constexpr std::string_view kSubtitlesMenu = "##subtitles menu";
inline constexpr std::string_view kChannelList = "##channel list";

// Whether `fill` is painted behind the middle of `text` in the window that drew it.
inline bool painted_behind(const DrawnText& text, ImU32 fill) {
  const Painted area = painted(fill, text.window.c_str());
  const ImVec2 c = text.centre();
  return area.count > 0 && area.min.x <= c.x && c.x <= area.max.x && area.min.y <= c.y && c.y <= area.max.y;
}

struct MenuHost : FramedApp {
  explicit MenuHost(Store store = {}) : FramedApp(std::move(store)) { apply_style_settings(ImGui::GetStyle()); }

  // An active provider playlist, so that a catalogue can be installed.
  static Store with_playlist() {
    Store store;
    store.playlists = {xtream_playlist(1)};
    store.active = 1;
    return store;
  }
  // Installs a catalogue of `count` live channels named "Channel {n}" (numbers 1 …) plus `extra` ones.
  void load_channels(size_t count, std::vector<Item> extra = {}) {
    auto catalog = std::make_shared<Catalog>();
    std::vector<Item> live;
    for (size_t i = 1; i <= count; ++i) {
      Item item = make_item(Kind::Live, "Channel " + std::to_string(i), i % 2 ? "Odd" : "Even");
      item.number = static_cast<uint32_t>(i);
      item.url = "http://tv.example/live/u/p/" + std::to_string(i) + ".ts";
      live.push_back(std::move(item));
    }
    for (Item& item : extra) live.push_back(std::move(item));
    catalog->live = make_section(std::move(live));
    app.apply(catalog_msg(1, catalog, app.catalogue.loading->load_seq));
    frame();
  }
  void play_channel(size_t position) {
    app.play_item(app.catalogue.catalog->live.items[position], "");
    player->events.push_back(PlayerEvent{PlayerEvent::FileLoaded, ""});
    frame();
  }
  void play(Kind kind, std::string name = "Test film") {
    Item item = make_item(kind, std::move(name));
    item.url = kind == Kind::Live ? "http://tv.example/live/u/p/1.ts" : "http://tv.example/movie/u/p/7.mkv";
    app.play_item(item, "");
    player->events.push_back(PlayerEvent{PlayerEvent::FileLoaded, ""});
    frame();
  }
  // Opens `menu` and lets its window settle (a new window that fits itself shows from its second frame,
  // and a menu takes the height of its content a frame later).
  void open(PlayerMenu menu) {
    app.playback.player_menu = menu;
    settle();
  }
  void settle() {
    for (int i = 0; i < 4; ++i) frame();
  }
  void move_to(ImVec2 at) {
    gui.io().MousePos = at;
    frame();
  }
  void click(ImVec2 at) {
    gui.click(at, [&] { app.update(h.ctx); });
    frame();
  }
  // Clicks `text` at its `click_point` in the window named after `window` once the menus have settled;
  // false when it is not drawn there.
  bool click_text(std::string_view text, std::string_view window) {
    settle();
    const std::optional<ImVec2> at = click_point(text, window);
    if (at) click(*at);
    return at.has_value();
  }
  bool shows(std::string_view text, std::string_view window) {
    settle();
    return find_drawn(text, window).has_value(); }
};
