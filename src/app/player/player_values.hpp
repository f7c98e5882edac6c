#pragma once
// What the player last reported of the stream it plays, as the frame reads it.
#include <cstdint>
#include <optional>
#include <utility>

struct PlayerValues {
  std::optional<std::pair<int64_t, int64_t>> video_size;
  double time_pos = 0;
  double duration = 0;
  double volume = 0;
  int64_t cache_percent = 0;
  bool paused = false;
  bool muted = false;
  bool buffering = false;
};
