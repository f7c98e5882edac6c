#pragma once
// Rounded chips for short choices (speeds, picture modes, sleep timer).
#include <string_view>

#include "ui/widgets/interaction.hpp"

// A chip of at least 28 px height, corner radius 14: 13 px text, white on the button colour when
// selected, icon colour on the raised fill otherwise. Returns what the user did; `clicked` converts to
// true.
Response choice_chip(std::string_view text, bool selected);
