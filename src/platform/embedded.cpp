/*
 * Exposes data built into the program as read-only byte spans. Each begin/end symbol pair marks
 * the bounds of one blob, and every call builds a fresh span over that memory without copying it.
 */
#include "platform/embedded.hpp"

extern "C" {
// C linkage keeps these names unmangled, so they match the external data symbols exactly.
extern const unsigned char kaldora_font_regular_begin[], kaldora_font_regular_end[];
extern const unsigned char kaldora_font_bold_begin[], kaldora_font_bold_end[];
extern const unsigned char kaldora_font_symbols_begin[], kaldora_font_symbols_end[];
extern const unsigned char kaldora_font_mono_begin[], kaldora_font_mono_end[];
extern const unsigned char kaldora_icon_png_begin[], kaldora_icon_png_end[];
extern const unsigned char kaldora_logo_webp_begin[], kaldora_logo_webp_end[];
}

namespace embedded {
namespace {
std::span<const unsigned char> between(const unsigned char* begin, const unsigned char* end) {
  // The size is the distance between the two pointers, so end must not come before begin, or the
  // cast wraps to a huge size.
  return {begin, static_cast<size_t>(end - begin)};
}
}  // namespace

std::span<const unsigned char> font_regular() { return between(kaldora_font_regular_begin, kaldora_font_regular_end); }
std::span<const unsigned char> font_bold() { return between(kaldora_font_bold_begin, kaldora_font_bold_end); }
std::span<const unsigned char> font_symbols() { return between(kaldora_font_symbols_begin, kaldora_font_symbols_end); }
std::span<const unsigned char> font_mono() { return between(kaldora_font_mono_begin, kaldora_font_mono_end); }
std::span<const unsigned char> icon_png() { return between(kaldora_icon_png_begin, kaldora_icon_png_end); }
std::span<const unsigned char> logo_webp() { return between(kaldora_logo_webp_begin, kaldora_logo_webp_end); }

}  // namespace embedded
