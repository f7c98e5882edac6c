#pragma once
// The small widgets the player menus are built from: a full-width row with a check mark for one of many
// (tracks), the menus' close button, the adjuster of the audio and subtitle delays, and the text of the
// subtitle size slider. The menus' chips are the shared `choice_chip` (ui/widgets/chips.hpp).
#include <string>
#include <string_view>

#include "ui/widgets/interaction.hpp"

class App;

// A row of the full available width and 32 px height: a check mark and the highlight fill when
// selected, the raised fill while hovered; the text cut to one row with "…". Its id is the text's.
Response option_row(std::string_view text, bool selected);

// The frameless "✖" with the hover text "Close  (Esc)"; sets `close` when clicked.
void menu_close_button(bool& close);
// Its width, for placing it at a row's right end.
float menu_close_button_width();

// "{:+.1} s": +0.3 s, -1.2 s, +0.0 s.
std::string delay_text(double seconds);
// Whether a delay is far enough from 0 for "Reset" to mean something.
bool delay_resettable(double seconds);

// `label` at the left; at the right end " − ", the delay of `property` read from the player (0 without
// one), " + " and "Reset". The buttons move the delay by ±0.1 s or back to 0 through the App.
void delay_adjuster(App& app, std::string_view label, std::string_view property, std::string_view earlier,
                    std::string_view later);

// The subtitle size slider's value text: "{:.0}%" of `value` × 100 (1.0 gives 100%).
std::string percent_label(double value);

// A button in the theme's default look, text in the text colour.
bool default_button(const char* text);
// Its width for `text`.
float default_button_width(const char* text);
