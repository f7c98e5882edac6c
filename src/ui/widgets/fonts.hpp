#pragma once
// The built-in fonts: Inter Regular ("inter") and Inter SemiBold ("inter-bold"), each with Symbola merged
// in as the fallback for the interface's symbols and emoji, at the text sizes the interface uses.
#include <imgui.h>

enum class FontFamily { Proportional, Bold };

// Text sizes of the interface's named styles.
inline constexpr float kSmallSize = 12.0f;
inline constexpr float kBodySize = 14.0f;
inline constexpr float kHeadingSize = 24.0f;

// Adds the fonts to the atlas of `io` (built later by the renderer or by the caller) and makes the
// proportional body font the default.
void install_fonts(ImGuiIO& io);

// The loaded font of `family` nearest to `size`; the default font before `install_fonts`.
ImFont* font(FontFamily family, float size);
