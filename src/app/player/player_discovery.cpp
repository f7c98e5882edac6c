// Which player streams go to, as the sidebar and the player banner show it, and looking for installed
// players again when the user asks.
#include "app/app.hpp"

PlayerStatusInput App::player_status_input() const {
  // The built-in player exists when it was created (tests drive a stand-in in its place).
  const bool built_in = static_cast<bool>(playback.player);
  return PlayerStatusInput{store.settings.player, store.settings.custom_player, built_in, playback.found_players};
}

void App::look_for_players(PlayerSearchToast toast) {
  playback.found_players = services.find_players();
  recheck_player();
  if (toast == PlayerSearchToast::ListUpdated) {
    toast_str("Player list updated", ToastKind::Info);
  } else if (playback.found_players.vlc || playback.found_players.mpv) {
    toast_str("Video player found", ToastKind::Success);
  } else {
    toast_str("Still no player found", ToastKind::Info);
  }
}
