#pragma once
// Hyperlinks: text in the accent colour (or a colour of the caller's), underlined while hovered, with
// the pointing hand. The caller opens the address when it was clicked.
#include <imgui.h>

#include <string_view>

#include "ui/widgets/fonts.hpp"
#include "ui/widgets/interaction.hpp"

Response link(std::string_view text, float size = kBodySize, ImU32 colour = 0);
