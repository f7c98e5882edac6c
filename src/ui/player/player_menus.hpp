#pragma once
// The player's three menus, floating just above the control bar's toolbar at the window's bottom-right
// corner: Audio (track and sync), Playback (speed, picture, quality, sleep timer, statistics, keep on
// top, screenshot, another player) and Subtitles (track, file, size and timing). Every entry acts
// through an App method.
#include <optional>
#include <string>
#include <vector>

#include "store/model.hpp"

class App;

// Each draws its window and returns whether its "✖" was clicked.
bool subtitles_menu_window(App& app);
bool audio_menu_window(App& app);
bool playback_menu_window(App& app, const Item& item, const std::string& subtitle, bool live);

// The menus' bodies, inside their windows.
void audio_menu(App& app);
void playback_menu(App& app, const Item& item, const std::string& subtitle, bool live);
void subtitles_menu(App& app);

// Shows the open player menu (or the channel list for a live channel), applies its close request and
// keeps the player's controls awake.
void show_player_menu(App& app);

// The speeds of the Playback menu's chips, and a chip's label ("0.75×", "1×").
inline constexpr double kMenuSpeeds[] = {0.5, 0.75, 1, 1.25, 1.5, 2};
std::string speed_chip_label(double speed);
// Whether the player's current speed counts as `speed` (closer than 0.01).
bool speed_chip_selected(double current, double speed);

// The sleep timer's chips after "Off", in minutes.
inline constexpr uint32_t kSleepMinutes[] = {15, 30, 60, 90};
// The time left until the sleep timer pauses, in whole seconds: "m:ss" below an hour, "h:mm:ss" from one
// hour on; 0 when the time has passed.
std::string sleep_countdown_text(double seconds_left);

// The greatest height of a menu's scroll area in a window `screen_height` high.
float menu_body_max_height(float screen_height);
