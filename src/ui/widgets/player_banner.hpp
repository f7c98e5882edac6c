#pragma once
// The player banner: where streams will play. Green when the player can be used, amber with the VLC
// download link and a "check again" button when it cannot.
#include "app/player/player_status.hpp"

struct PlayerBannerAnswer {
  bool download_vlc = false;  // the "Download VLC" link was clicked
  bool check_again = false;   // "I've installed it, check again" was clicked
};

// Draws the banner when `status` is not ready, or always when `always` is set. `plays_built_in`: the
// built-in player exists and is the chosen one (Auto or Builtin).
PlayerBannerAnswer player_banner(const PlayerStatus& status, bool plays_built_in, bool always);

// The ready banner's text.
std::string player_ready_text(const PlayerStatus& status, bool plays_built_in);
