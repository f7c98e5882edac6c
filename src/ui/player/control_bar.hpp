#pragma once
// The player's lower bar, laid over the picture while the controls show: the seek bar of movies and
// episodes, the transport buttons, the time, and at the right end the toolbar with fullscreen, the
// menu buttons, the volume slider and mute.
#include <imgui.h>

#include <optional>
#include <string>
#include <string_view>

#include "app/player/now_playing.hpp"
#include "ui/widgets/interaction.hpp"

class App;

// Whole seconds as "m:ss" below an hour and "h:mm:ss" from an hour on; negative (or no number) is 0.
std::string play_time_text(double seconds);

// The pointer's place along a strip from `left`, `width` wide, clamped to 0 … 1; none without a
// pointer position.
std::optional<float> strip_fraction(std::optional<float> pointer_x, float left, float width);

// Draws the bar into `min`..`max` of the current window and acts on the `App` at once.
void control_bar(App& app, ImVec2 min, ImVec2 max);

// The toolbar laid out leftwards from `right`, its items centred on `centre_y`: fullscreen, the menu
// buttons, the volume slider and mute. Its texts are literals, so drawing it copies no text.
void player_toolbar(App& app, float right, float centre_y);

// A toolbar button that opens `menu`, or closes it when it is the open one.
Response menu_toggle_button(App& app, PlayerMenu menu, std::string_view icon, std::string_view hover);
