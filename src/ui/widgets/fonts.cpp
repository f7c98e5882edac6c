#include "ui/widgets/fonts.hpp"

#include <cmath>
#include <cstdio>
#include <span>
#include <utility>
#include <vector>

#include "platform/embedded.hpp"
#include "ui/widgets/font_ranges.hpp"

namespace {

using SizedFonts = std::vector<std::pair<float, ImFont*>>;

struct LoadedFonts {
  SizedFonts regular, bold, monospace;
};

// Fonts belong to the ImGui context's atlas, which lives on the GUI thread only.
thread_local LoadedFonts loaded;

// The atlas copies the bytes of every face it is given unless it may take (and later free) them. The
// faces are the program's own read-only bytes, added at some thirty sizes, so the copies would hold
// over 100 MB for the whole run; each copy is dropped at once and the entry pointed back at the
// program's bytes, which the atlas then reads without owning.
void read_face_in_place(ImFontAtlas& atlas, std::span<const unsigned char> face) {
  ImFontConfig& added = atlas.ConfigData.back();
  if (!added.FontDataOwnedByAtlas || added.FontData == face.data()) return;
  IM_FREE(added.FontData);
  added.FontData = const_cast<unsigned char*>(face.data());
  added.FontDataOwnedByAtlas = false;
}

ImFont* add_face(ImFontAtlas& atlas, const char* key, std::span<const unsigned char> face, BakedSize baked) {
  ImFontConfig text;
  std::snprintf(text.Name, sizeof text.Name, "%s %gpx", key, static_cast<double>(baked.size));
  text.FontDataOwnedByAtlas = false;  // the data is the program's own read-only bytes
  text.OversampleH = 1;
  ImFont* added = atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(face.data()), static_cast<int>(face.size()),
                                             baked.size, &text, text_ranges(baked.outside_text));
  read_face_in_place(atlas, face);
  // Symbola fills in what the face lacks; characters the face has keep the face's own look.
  ImFontConfig symbols;
  symbols.FontDataOwnedByAtlas = false;
  symbols.MergeMode = true;
  symbols.OversampleH = 1;
  auto symbol_face = embedded::font_symbols();
  atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(symbol_face.data()), static_cast<int>(symbol_face.size()),
                             baked.size, &symbols, symbol_ranges());
  read_face_in_place(atlas, symbol_face);
  return added;
}

SizedFonts add_sizes(ImFontAtlas& atlas, const char* key, std::span<const unsigned char> face,
                     std::span<const BakedSize> sizes) {
  SizedFonts fonts;
  for (const BakedSize& baked : sizes) fonts.emplace_back(baked.size, add_face(atlas, key, face, baked));
  return fonts;
}

}  // namespace

void install_fonts(ImGuiIO& io) {
  loaded.regular = add_sizes(*io.Fonts, "inter", embedded::font_regular(), kRegularSizes);
  loaded.bold = add_sizes(*io.Fonts, "inter-bold", embedded::font_bold(), kBoldSizes);
  loaded.monospace = add_sizes(*io.Fonts, "mono", embedded::font_mono(), kMonospaceSizes);
  io.FontDefault = font(FontFamily::Proportional, kBodySize);
}

ImFont* font(FontFamily family, float size) {
  const SizedFonts& fonts = family == FontFamily::Bold        ? loaded.bold
                            : family == FontFamily::Monospace ? loaded.monospace
                                                              : loaded.regular;
  ImFont* best = nullptr;
  float best_distance = 0;
  for (const auto& [baked, baked_font] : fonts) {
    float distance = std::fabs(baked - size);
    if (best == nullptr || distance < best_distance) {
      best = baked_font;
      best_distance = distance;
    }
  }
  return best != nullptr ? best : ImGui::GetFont();
}
