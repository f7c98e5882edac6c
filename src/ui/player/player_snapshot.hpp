#pragma once
// The player values the player view and the mini player draw from, copied once per frame.
#include <cstdint>
#include <optional>
#include <utility>

class App;

struct PlayerSnapshot {
  std::optional<std::pair<int64_t, int64_t>> video_size;
  double time_pos = 0;
  double duration = 0;
  double volume = 0;
  int64_t cache_percent = 0;
  bool paused = false;
  bool muted = false;
  bool buffering = false;
};

// The player values of `app` as they are now.
PlayerSnapshot player_snapshot(const App& app);
