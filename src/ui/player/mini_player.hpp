#pragma once
// The floating mini player at the window's bottom-right corner, offset (-20, -20), 340 x 191.25. The
// body is a plain stand-in (the picture, the name, the status and three small buttons).
#include "app/now_playing.hpp"
#include "store/model.hpp"
#include "ui/player/player_snapshot.hpp"

class App;

struct MiniPlayerRequests {
  bool toggle_pause = false;
  bool stop = false;
  bool open_player = false;
};

MiniPlayerRequests mini_player_window(App& app, const Item& item, const PlaybackStatus& status,
                                      const PlayerSnapshot& values);
