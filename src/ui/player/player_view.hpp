#pragma once
// The player screen: the black central panel with the player view, then the statistics overlay and the
// open menu or channel list. The view is a plain stand-in (the picture with the name and one status
// line) that the full player screen replaces.
#include <imgui.h>

#include <string>

#include "app/now_playing.hpp"
#include "store/model.hpp"
#include "ui/player/player_snapshot.hpp"

class App;
class PlayerControl;

struct PlayerViewInput {
  Item item;
  std::string subtitle;
  PlaybackStatus status;
  bool live = false;
  double now = 0;
  PlayerSnapshot values;
};

void player_view(App& app, const PlayerViewInput& input);

// The whole player screen for this frame; `player` (the built-in player, may be null) feeds the
// statistics.
void lay_out_player_screen(App& app, PlayerControl* player);

// The status line under the name: "Loading…", nothing, "Ended" or the player's error.
const char* playback_status_text(const PlaybackStatus& status);

// Paints the built-in player's picture into `min`..`max` of the current window.
void paint_video(App& app, ImVec2 min, ImVec2 max);
