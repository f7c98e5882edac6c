#pragma once
// The interface's buttons. Each lays itself out at the cursor, shows the pointing hand while hovered and
// returns what the user did; the label is drawn as it is (a "##" in it is text, not an id suffix).
#include <imgui.h>

#include <optional>
#include <string_view>

#include "ui/widgets/fonts.hpp"
#include "ui/widgets/interaction.hpp"

// How a button looks. A fill given here holds in every state; without one the theme's fill for the
// state is used. Hovered and pressed buttons get the theme's outline over the resting one.
struct ButtonLook {
  FontFamily family = FontFamily::Proportional;
  float font_size = kBodySize;
  ImU32 text_colour = 0;
  std::optional<ImU32> fill;
  std::optional<ImU32> outline;  // 1 px at rest
  float rounding = 8;
  ImVec2 min_size{0, 0};
  ImVec2 padding{12, 6};
};

// A button with `look`, its id taken from `label`.
Response styled_button(std::string_view label, const ButtonLook& look);
// The size `styled_button` gives that button, for callers that place it before laying it out.
ImVec2 styled_button_size(std::string_view label, const ButtonLook& look);

// The looks of the primary and secondary buttons (the primary one's gradient is painted besides).
ButtonLook primary_button_look();
ButtonLook secondary_button_look();

// The width a button with `look` takes for `label`, for rows laid out from their right end.
float button_width(std::string_view label, const ButtonLook& look);

// The one main action of a place: a violet-to-magenta gradient, white semi-bold label, 36 px high.
Response primary_button(std::string_view label);

// Any other action: raised fill, label in the text colour, 36 px high.
Response secondary_button(std::string_view label);

// A plain button: the theme's fill for its state, label in the text colour, at least `min_size`.
Response plain_button(std::string_view label, ImVec2 min_size = ImVec2(0, 0));

// A radio button with `label` (an ImGui label: "##" starts its id suffix), marked when `selected`; true
// when clicked. At rest its circle has the raised fill of every interactive widget: the theme's frame fill
// is the text fields' sunken one, which cannot be told from a card's fill.
bool radio_button(const char* label, bool selected);

// A check box with `label` (an ImGui label) bound to `value`; true when clicked. Its box at rest has the
// raised fill, as the radio button's circle, and a 1 px edge in the stroke colour, so that an unticked box
// still shows where a translucent card takes the colour of a bright picture behind it.
bool check_box(const char* label, bool* value);

// A glyph on a transparent 32 x 32 button with a hover text.
Response icon_button(std::string_view glyph, std::string_view hover);

// A white glyph at `size` on a transparent button of at least (size + 22) x (size + 18) with corner
// radius 10 and a hover text (the player's bars).
Response round_icon_button(std::string_view icon, std::string_view hover, float size);
ImVec2 round_icon_button_size(std::string_view icon, float size);
