#pragma once
// Fonts and pictures built into the program.
#include <span>

namespace embedded {

std::span<const unsigned char> font_regular();  // Inter Regular: "inter"
std::span<const unsigned char> font_bold();     // Inter SemiBold: "inter-bold"
std::span<const unsigned char> font_symbols();  // Symbola: fallback for symbols and emoji
std::span<const unsigned char> font_mono();     // DejaVu Sans Mono: numbers and keys
std::span<const unsigned char> icon_png();      // 180 x 180 window and brand icon
std::span<const unsigned char> logo_webp();     // 512 x 463 brand logo with alpha

}  // namespace embedded
