#pragma once
// The player screen: the picture over the whole window, a status pill while a stream opens or buffers,
// the error or ended panel, and the top bar and control bar laid over the picture, which hide with the
// pointer while a stream plays undisturbed. The statistics overlay and the open menu follow it.
#include <imgui.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/player/now_playing.hpp"

class App;
class PlayerControl;

// What decides whether the bars show.
struct ControlsInput {
  double idle_seconds = 0;  // GUI time since the last pointer, key or menu activity
  bool paused = false;
  PlaybackStatus::Tag status = PlaybackStatus::Loading;
  bool seek_dragging = false;
  bool menu_open = false;
};

inline constexpr double kControlsHideSeconds = 3.0;
inline constexpr double kControlsRepaintSeconds = 0.4;

// Hidden only while a stream plays, unpaused, with no drag and no menu, after more than 3 s of stillness.
bool controls_hidden(const ControlsInput& input);

// "Opening “{}”…" and "Buffering…  {}%" (the percentage held within 0 … 100).
std::string opening_text(std::string_view name);
std::string buffering_text(int64_t cache_percent);

// The kind word of the error panel: "channel" for a live item, "video" otherwise.
std::string_view failure_kind_word(Kind kind);

// Fills `min`..`max` with a vertical blend from `top` to `bottom` (four vertices, two triangles).
void gradient_rect(ImDrawList& painter, ImVec2 min, ImVec2 max, ImU32 top, ImU32 bottom);

// The centred 340 x 64 label with a spinner over `min`..`max`.
void status_pill(ImVec2 min, ImVec2 max, std::string_view text);

// Draws the player screen into `min`..`max` of the current window; effects go to `app`.
void player_view(App& app, ImVec2 min, ImVec2 max);

// The whole player screen for this frame; `player` (the built-in player, may be null) feeds the
// statistics.
void lay_out_player_screen(App& app, PlayerControl* player);
