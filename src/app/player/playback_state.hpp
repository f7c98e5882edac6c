#pragma once
// What plays and how: the built-in player and the players found on the disk, what plays and what the
// player reported of it, the player screen's own state and the picture choices of this run.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/player/built_in_player.hpp"
#include "app/player/now_playing.hpp"
#include "app/player/player_values.hpp"
#include "playback/external_players.hpp"
#include "playback/track.hpp"

// The stalled-video watchdog's baseline.
struct Watchdog {
  uint64_t frames = 0;
  double time = 0;
  double position = 0;
};

struct PlaybackState {
  BuiltInPlayer player;
  std::optional<std::string> player_error;  // why there is no built-in player (Settings shows it)
  FoundPlayers found_players;
  uint64_t player_checks = 0;  // moves on when the custom player's file is to be looked at again
  std::optional<NowPlaying> now_playing;
  std::vector<Track> tracks;
  std::unordered_set<std::string> hls_failed_hosts;  // of this run
  PlayerValues values;  // what the player last reported
  std::optional<double> sleep_at;  // GUI time
  std::optional<float> seek_drag;
  double last_activity = 0;  // GUI time of the last user activity on the player screen
  Watchdog watchdog;
  std::string channel_filter;  // the in-player channel list's search text
  std::optional<PlayerMenu> player_menu;
  bool fullscreen = false;
  bool show_stats = false;
  bool always_on_top = false;
  AspectMode aspect_mode = AspectMode::Original;
};
