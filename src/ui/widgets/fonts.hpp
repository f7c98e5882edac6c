#pragma once
// The built-in fonts: Inter Regular ("inter"), Inter SemiBold ("inter-bold") and DejaVu Sans Mono, each
// with Symbola merged in for the interface's symbols and emoji, baked at every size the interface uses
// (ui/widgets/font_ranges.hpp lists them).
#include <imgui.h>

#include <string_view>

enum class FontFamily { Proportional, Bold, Monospace };

// Text sizes of the interface's named styles.
inline constexpr float kSmallSize = 12.0f;
inline constexpr float kBodySize = 14.0f;
inline constexpr float kHeadingSize = 24.0f;
inline constexpr float kMonospaceSize = 13.0f;

// Adds the fonts to `atlas` unless it holds them already.
void add_fonts(ImFontAtlas& atlas);

// Adds the fonts to the atlas of `io` (built later by the renderer or by the caller) unless it holds them
// already (an atlas shared with another context), and makes the proportional body font the default.
void install_fonts(ImGuiIO& io);

// The baked font of `family` nearest to `size` in the current context's atlas; the default font when that
// atlas has none of the program's fonts. Text drawn at `size` with it (ImDrawList::AddText takes the size)
// keeps its exact size either way.
ImFont* font(FontFamily family, float size);

// How far `c` advances the pen in `face` at its baked size. The font's flat index holds the characters
// up to U+FFFF; the few above (the interface's emoji) are looked up among its glyphs.
float char_advance(const ImFont* face, unsigned int c);

// The extent of `text` on one line in `face` drawn at `size`.
ImVec2 text_size(ImFont* face, float size, std::string_view text);
// The same in the font of `family` for `size`.
ImVec2 text_size(FontFamily family, float size, std::string_view text);
