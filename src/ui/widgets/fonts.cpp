#include "ui/widgets/fonts.hpp"

#include <array>
#include <cmath>
#include <span>

#include "platform/embedded.hpp"

namespace {

constexpr std::array kSizes{kSmallSize, kBodySize, 18.0f, kHeadingSize};

// Latin, Greek and Cyrillic for names from providers; punctuation the interface's texts use.
constexpr ImWchar kTextRanges[] = {0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x052F, 0x1E00, 0x1EFF,
                                   0x2000, 0x206F, 0x20A0, 0x20CF, 0x2100, 0x214F, 0x2190, 0x21FF,
                                   0x2200, 0x22FF, 0};

// Symbols and emoji drawn by the interface, taken from Symbola, tinted like text.
constexpr ImWchar kSymbolRanges[] = {0x2022, 0x2022, 0x2026, 0x2026, 0x2039, 0x203A, 0x2139, 0x2139,
                                     0x2190, 0x21FF, 0x2212, 0x2212, 0x2264, 0x2265, 0x2300, 0x23FF,
                                     0x25A0, 0x25FF, 0x2600, 0x27BF, 0x27F0, 0x27FF, 0x2B00, 0x2BFF,
                                     0x1F300, 0x1F5FF, 0x1F600, 0x1F64F, 0x1F680, 0x1F6FF, 0x1F900, 0x1F9FF,
                                     0};

struct LoadedFonts {
  std::array<ImFont*, kSizes.size()> regular{};
  std::array<ImFont*, kSizes.size()> bold{};
};

// Fonts belong to the ImGui context's atlas, which lives on the GUI thread only.
thread_local LoadedFonts loaded;

ImFont* add_face(ImFontAtlas& atlas, std::span<const unsigned char> face, float size) {
  ImFontConfig text;
  text.FontDataOwnedByAtlas = false;  // the data is the program's own read-only bytes
  text.OversampleH = 1;
  ImFont* font = atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(face.data()),
                                            static_cast<int>(face.size()), size, &text, kTextRanges);
  ImFontConfig symbols;
  symbols.FontDataOwnedByAtlas = false;
  symbols.MergeMode = true;
  symbols.OversampleH = 1;
  auto symbol_face = embedded::font_symbols();
  atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(symbol_face.data()), static_cast<int>(symbol_face.size()),
                             size, &symbols, kSymbolRanges);
  return font;
}

}  // namespace

void install_fonts(ImGuiIO& io) {
  for (size_t i = 0; i < kSizes.size(); ++i) {
    loaded.regular[i] = add_face(*io.Fonts, embedded::font_regular(), kSizes[i]);
  }
  for (size_t i = 0; i < kSizes.size(); ++i) {
    loaded.bold[i] = add_face(*io.Fonts, embedded::font_bold(), kSizes[i]);
  }
  io.FontDefault = loaded.regular[1];
}

ImFont* font(FontFamily family, float size) {
  const auto& fonts = family == FontFamily::Bold ? loaded.bold : loaded.regular;
  size_t best = 0;
  for (size_t i = 1; i < kSizes.size(); ++i) {
    if (std::fabs(kSizes[i] - size) < std::fabs(kSizes[best] - size)) best = i;
  }
  return fonts[best] ? fonts[best] : ImGui::GetFont();
}
