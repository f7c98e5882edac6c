#pragma once
// The steps of the per-frame update that live in files of their own.
#include "app/player/now_playing.hpp"

class App;
class PlayerControl;

// The built-in player as the frame drives it; null when there is none.
PlayerControl* built_in_player(App& app);

// Hands `address` to the player as `item`, with the network layer's reconnects that suit its kind
// (none for a live channel, whose ends the supervision counts).
void play_in_player(PlayerControl& player, const Item& item, const std::string& address);

// Player events, sleep timer, track list, property reads and the stalled-video watchdog.
void supervise_player(App& app, PlayerControl& player);

// Sets the three picture properties of `mode` (aspect override, pan-and-scan, keep-aspect).
void apply_aspect_mode(PlayerControl& player, AspectMode mode);

// Seconds until the next frame is wanted by the schedule (playback, loading, toasts, idle).
double repaint_delay(const App& app);
