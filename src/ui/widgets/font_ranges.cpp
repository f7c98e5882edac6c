#include "ui/widgets/font_ranges.hpp"

#include <algorithm>
#include <vector>

namespace {

// Sorted by code point. Taken from the interface's texts; add a character here when a text uses a new
// one (a test fails until then).
constexpr ImWchar kInterfaceCharacters[] = {
    0x00B7,   // · middle dot
    0x00D7,   // × multiplication sign
    0x00E9,   // é
    0x2013,   // – en dash
    0x201C,   // “
    0x201D,   // ”
    0x2022,   // • bullet
    0x2026,   // … ellipsis
    0x2039,   // ‹
    0x203A,   // ›
    0x2139,   // ℹ information
    0x2212,   // − minus sign
    0x23E9,   // ⏩
    0x23EA,   // ⏪
    0x23ED,   // ⏭
    0x23EE,   // ⏮
    0x23F8,   // ⏸
    0x23F9,   // ⏹
    0x25B6,   // ▶
    0x2605,   // ★
    0x2606,   // ☆
    0x2699,   // ⚙
    0x26A0,   // ⚠
    0x26F6,   // ⛶
    0x2709,   // ✉
    0x270F,   // ✏
    0x2714,   // ✔
    0x2715,   // ✕
    0x2716,   // ✖
    0x2795,   // ➕
    0x27F2,   // ⟲
    0x2B50,   // ⭐
    0x1F310,  // 🌐
    0x1F39E,  // 🎞
    0x1F3A7,  // 🎧
    0x1F3AC,  // 🎬
    0x1F3E0,  // 🏠
    0x1F441,  // 👁
    0x1F4A4,  // 💤
    0x1F4AC,  // 💬
    0x1F4C1,  // 📁
    0x1F4C2,  // 📂
    0x1F4C4,  // 📄
    0x1F4CB,  // 📋
    0x1F4D6,  // 📖
    0x1F4F7,  // 📷
    0x1F4FA,  // 📺
    0x1F504,  // 🔄
    0x1F507,  // 🔇
    0x1F50A,  // 🔊
    0x1F50D,  // 🔍
    0x1F511,  // 🔑
    0x1F558,  // 🕘
    0x1F5D1,  // 🗑
};

// Letters of the names providers send: Latin with its accents (Western, Central and Eastern European,
// Turkish, Romanian), modern Greek, the Cyrillic of the Slavic languages, and the punctuation and
// currency signs around them. Archaic and rare letters of these blocks are left out: each character
// is baked at every size that shows names.
constexpr ImWchar kOutsideScripts[] = {
    0x00A0, 0x017F,  // Latin-1 supplement, Latin extended A
    0x0218, 0x021B,  // Romanian comma-below letters
    0x0384, 0x03CE,  // Greek, with its tonos letters
    0x0400, 0x045F,  // Cyrillic of Russian, Ukrainian, Belarusian, Serbian, Macedonian, Bulgarian
    0x0490, 0x0491,  // Ukrainian Ghe with upturn
    0x2010, 0x2027,  // dashes, quotation marks, bullets, ellipsis
    0x2030, 0x203A,  // per mille, primes, single guillemets
    0x20AC, 0x20AC,  // euro
    0x20B4, 0x20B4,  // hryvnia
    0x20BA, 0x20BA,  // lira
    0x20BD, 0x20BD,  // rouble
};

void add_pairs(std::vector<ImWchar>& ranges, std::span<const ImWchar> characters) {
  for (ImWchar c : characters) {
    ranges.push_back(c);
    ranges.push_back(c);
  }
}

std::vector<ImWchar> build(bool ascii, bool outside_text) {
  std::vector<ImWchar> ranges;
  if (ascii) ranges.insert(ranges.end(), {0x0020, 0x007E});
  if (outside_text) ranges.insert(ranges.end(), std::begin(kOutsideScripts), std::end(kOutsideScripts));
  add_pairs(ranges, kInterfaceCharacters);
  ranges.push_back(0);
  return ranges;
}

}  // namespace

std::span<const ImWchar> interface_characters() { return kInterfaceCharacters; }

// Built once on first use; the atlas keeps pointers to them until it is built.
const ImWchar* text_ranges(bool outside_text) {
  static const std::vector<ImWchar> interface_only = build(true, false);
  static const std::vector<ImWchar> with_outside = build(true, true);
  return outside_text ? with_outside.data() : interface_only.data();
}

const ImWchar* symbol_ranges() {
  static const std::vector<ImWchar> symbols = build(false, false);
  return symbols.data();
}
