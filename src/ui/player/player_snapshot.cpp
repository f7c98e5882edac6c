#include "ui/player/player_snapshot.hpp"

#include "app/app.hpp"

PlayerSnapshot player_snapshot(const App& app) {
  return PlayerSnapshot{app.video_size, app.time_pos, app.duration,  app.volume,
                        app.cache_percent, app.paused, app.muted, app.buffering};
}
