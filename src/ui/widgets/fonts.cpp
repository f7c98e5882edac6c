#include "ui/widgets/fonts.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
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

// Each face is named after its family's key and size ("inter 14px"), which is how the table finds the
// families again in an atlas.
constexpr const char* kRegularKey = "inter";
constexpr const char* kBoldKey = "inter-bold";
constexpr const char* kMonospaceKey = "mono";

// The program's fonts in the current ImGui context's atlas. The atlas belongs to a context (or is shared by
// several), and a context may be destroyed and another made at any time, so the table is read from the
// atlas itself and kept only while that atlas holds exactly the fonts it was read from: a font of a
// destroyed atlas is never handed out. One table per thread, as ImGui's current context is per thread: each
// thread reads only the atlas of the context it made current.
struct FontTable {
  const ImFontAtlas* atlas = nullptr;
  std::vector<ImFont*> fonts_read;  // the atlas's fonts when the table was read
  LoadedFonts loaded;
};

thread_local FontTable table;

bool named_after(const ImFontConfig& config, const char* key) {
  size_t length = std::strlen(key);
  return std::strncmp(config.Name, key, length) == 0 && config.Name[length] == ' ';
}

LoadedFonts read_fonts(const ImFontAtlas& atlas) {
  LoadedFonts found;
  for (const ImFontConfig& config : atlas.ConfigData) {
    if (config.MergeMode || config.DstFont == nullptr) continue;  // merged symbols belong to the face before
    SizedFonts* family = named_after(config, kRegularKey)    ? &found.regular
                         : named_after(config, kBoldKey)      ? &found.bold
                         : named_after(config, kMonospaceKey) ? &found.monospace
                                                              : nullptr;
    if (family) family->emplace_back(config.SizePixels, config.DstFont);
  }
  return found;
}

const LoadedFonts& fonts_of(const ImFontAtlas& atlas) {
  bool unchanged = table.atlas == &atlas &&
                   std::equal(table.fonts_read.begin(), table.fonts_read.end(), atlas.Fonts.begin(), atlas.Fonts.end());
  if (!unchanged) {
    table.atlas = &atlas;
    table.fonts_read.assign(atlas.Fonts.begin(), atlas.Fonts.end());
    table.loaded = read_fonts(atlas);
  }
  return table.loaded;
}

ImFont* nearest(const SizedFonts& fonts, float size) {
  ImFont* best = nullptr;
  float best_distance = 0;
  for (const auto& [baked, baked_font] : fonts) {
    float distance = std::fabs(baked - size);
    if (best == nullptr || distance < best_distance) {
      best = baked_font;
      best_distance = distance;
    }
  }
  return best;
}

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

void add_sizes(ImFontAtlas& atlas, const char* key, std::span<const unsigned char> face,
               std::span<const BakedSize> sizes) {
  for (const BakedSize& baked : sizes) add_face(atlas, key, face, baked);
}

}  // namespace

void add_fonts(ImFontAtlas& atlas) {
  if (!read_fonts(atlas).regular.empty()) return;  // an atlas shared with another context has them already
  add_sizes(atlas, kRegularKey, embedded::font_regular(), kRegularSizes);
  add_sizes(atlas, kBoldKey, embedded::font_bold(), kBoldSizes);
  add_sizes(atlas, kMonospaceKey, embedded::font_mono(), kMonospaceSizes);
}

void install_fonts(ImGuiIO& io) {
  add_fonts(*io.Fonts);
  io.FontDefault = nearest(fonts_of(*io.Fonts).regular, kBodySize);
}

ImFont* font(FontFamily family, float size) {
  const LoadedFonts& loaded = fonts_of(*ImGui::GetIO().Fonts);
  const SizedFonts& fonts = family == FontFamily::Bold        ? loaded.bold
                            : family == FontFamily::Monospace ? loaded.monospace
                                                              : loaded.regular;
  ImFont* best = nearest(fonts, size);
  return best != nullptr ? best : ImGui::GetFont();
}

float char_advance(const ImFont* face, unsigned int c) {
  if (c < static_cast<unsigned int>(face->IndexAdvanceX.Size)) return face->IndexAdvanceX.Data[c];
  const ImFontGlyph* glyph = face->FindGlyph(static_cast<ImWchar>(c));
  return glyph != nullptr ? glyph->AdvanceX : face->FallbackAdvanceX;
}

ImVec2 text_size(ImFont* face, float size, std::string_view text) {
  return face->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
}

ImVec2 text_size(FontFamily family, float size, std::string_view text) { return text_size(font(family, size), size, text); }
