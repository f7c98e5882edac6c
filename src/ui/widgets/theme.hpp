#pragma once
// The window's one look: the dark violet theme, the Inter fonts and the spacing of every widget.
#include <imgui.h>

#include "ui/widgets/fonts.hpp"

// Installs the fonts, the dark colours and the style settings. Called once, before the first frame.
void apply_theme(ImGuiIO& io, ImGuiStyle& style);

// Spacing, widget sizes, scroll bars and rounding of the theme.
void apply_style_settings(ImGuiStyle& style);
