#pragma once
// The steps of the per-frame update that live in files of their own.
#include <cstdint>

#include "app/now_playing.hpp"
#include "ui/player_snapshot.hpp"

class App;
class PlayerControl;

// The built-in player as the frame drives it; null when there is none.
PlayerControl* built_in_player(App& app);

// Player events, sleep timer, track list, property reads and the stalled-video watchdog.
void supervise_player(App& app, PlayerControl& player);

// Sets the three picture properties of `mode` (aspect override, pan-and-scan, keep-aspect).
void apply_aspect_mode(PlayerControl& player, AspectMode mode);

// The keys of the player screen (something is loaded); `player` may be null.
void handle_player_keys(App& app, PlayerControl* player);
// The shortcuts of every other screen.
void handle_shortcut_keys(App& app);

// The player values the player view and the mini player draw from.
PlayerSnapshot player_snapshot(const App& app);

// The player screen: the black central panel with the player view, the statistics overlay and the open
// player menu or channel list.
void lay_out_player_screen(App& app, PlayerControl* player);

// Validates and saves the subscription form after the dialog reported a submission.
void submit_playlist_form(App& app);

// The answers of the dialogs.
void remove_playlist(App& app, uint64_t playlist_id);
void start_installer(App& app);

// Seconds until the next frame is wanted by the schedule (playback, loading, idle).
double repaint_delay(const App& app);
