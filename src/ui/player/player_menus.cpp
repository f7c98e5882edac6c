#include "ui/player/player_menus.hpp"

#include <imgui.h>

#include "app/app.hpp"
#include "ui/player/channel_list.hpp"
#include "ui/player/overlay.hpp"

namespace {

bool menu_window(const char* title) {
  anchor_next_window(ImVec2(1, 1), ImVec2(-24, -118));
  bool close = false;
  ImGui::Begin(title, nullptr, kOverlayFlags);
  ImGui::TextUnformatted(title);
  close = ImGui::Button("\xE2\x9C\x95  Close");
  ImGui::End();
  return close;
}

}  // namespace

bool subtitles_menu_window(App&) { return menu_window("Subtitles"); }
bool audio_menu_window(App&) { return menu_window("Audio"); }
bool playback_menu_window(App&, const Item&, const std::string&, bool) { return menu_window("Playback"); }

void show_player_menu(App& app) {
  const NowPlaying& playing = *app.now_playing;
  const bool live = playing.item.kind == Kind::Live;
  bool close = false;
  switch (*app.player_menu) {
    case PlayerMenu::Subtitles: close = subtitles_menu_window(app); break;
    case PlayerMenu::Audio: close = audio_menu_window(app); break;
    case PlayerMenu::Playback: {
      const Item item = playing.item;
      const std::string subtitle = playing.subtitle;
      close = playback_menu_window(app, item, subtitle, live);
      break;
    }
    case PlayerMenu::ChannelList:
      if (live && app.catalog) channel_list(app);
      return;
  }
  if (close) app.player_menu.reset();
  app.last_activity = app.gui_time();
}
