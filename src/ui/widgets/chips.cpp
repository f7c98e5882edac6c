/*
 * Picks colours from `selected` and hands a fixed look to styled_button, which does the layout and
 * hit testing.
 */
#include "ui/widgets/chips.hpp"

#include "ui/widgets/palette.hpp"
#include "ui/widgets/buttons.hpp"

Response choice_chip(std::string_view text, bool selected) {
  ButtonLook look;
  look.font_size = 13;
  look.text_colour = selected ? IM_COL32(255, 255, 255, 255) : palette::icon;
  look.fill = selected ? palette::button : palette::raised_fill;
  look.rounding = 14;
  look.min_size = ImVec2(0, 28);
  return styled_button(text, look);
}
