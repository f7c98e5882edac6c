/*
 * Paints posters and logos with ImGui's draw list. poster_image first checks that the rectangle is
 * visible, then asks the image cache for the url's texture. A texture is either cropped to fill
 * the rectangle (cover_uv) or fitted inside a margin over a raised fill (contain_rect). Without a
 * texture it paints a placeholder coloured from a hash of the title and labelled with the name's
 * initials. Hashes of titles longer than kLongestHashedTitle are remembered in one table, keyed by
 * the address of the title's characters.
 */
#include "ui/widgets/posters.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>

#include <imgui_internal.h>

#include "images/image_cache.hpp"
#include "ui/widgets/fonts.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/text_format.hpp"

namespace {

// Indexed by placeholder_index, whose result is masked to 0 … 7, so the eight entries cover every
// index.
constexpr std::array<ImU32, 8> kPlaceholderColours = {
    palette::rgb(0x4e2496), palette::rgb(0x781e8c), palette::rgb(0x342c82), palette::rgb(0x8c246e),
    palette::rgb(0x3c4696), palette::rgb(0x622878), palette::rgb(0x245a82), palette::rgb(0x8232a0),
};

constexpr ImU32 kInitialsColour = IM_COL32(234, 234, 234, 210);

// The indexes of the long titles drawn lately, by the address of their characters. Each entry holds its
// text, so that no other text can take that address while the entry lasts; a catalogue has few such
// titles, and the table starts afresh when it holds more.
struct LongTitleIndexes {
  struct Entry {
    SharedText title;
    size_t index = 0;
  };
  // Reaching this many entries empties the whole table before the next one is added, rather than
  // evicting a single entry.
  static constexpr size_t kCapacity = 64;
  std::unordered_map<const char*, Entry> entries;
  // Counts misses only, each one a full hash of a long title; read through long_titles_hashed.
  uint64_t hashed = 0;
};

// Used by the GUI thread alone, like every widget.
LongTitleIndexes& long_title_indexes() {
  static LongTitleIndexes indexes;
  return indexes;
}

// Fills the rectangle in the title's colour and centres its initials on it, their size taken from
// the rectangle's height.
void paint_placeholder(ImDrawList& painter, ImVec2 min, ImVec2 max, const SharedText& title, float rounding) {
  painter.AddRectFilled(min, max, kPlaceholderColours[cached_placeholder_index(title)], rounding);
  const std::string initials = name_initials(title);
  const float size = initials_size(max.y - min.y);
  ImFont* face = font(FontFamily::Proportional, size);
  const ImVec2 text = text_size(face, size, initials);
  const ImVec2 centre((min.x + max.x) / 2, (min.y + max.y) / 2);
  painter.AddText(face, size, ImVec2(centre.x - text.x / 2, centre.y - text.y / 2), kInitialsColour,
                  initials.data(), initials.data() + initials.size());
}

}  // namespace

size_t placeholder_index(std::string_view title) {
  // The FNV-1a offset basis and, below, its prime; bytes are taken as unsigned so that non-ASCII
  // text hashes alike whether char is signed or not.
  uint32_t hash = 2166136261u;
  for (char c : title) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  // Keeps the low three bits, so the result is always in 0 … 7.
  return hash & 7u;
}

ImU32 placeholder_colour(std::string_view title) { return kPlaceholderColours[placeholder_index(title)]; }

size_t cached_placeholder_index(const SharedText& title) {
  // A title of exactly kLongestHashedTitle bytes is still hashed on every call.
  if (title.size() <= kLongestHashedTitle) return placeholder_index(title.view());
  LongTitleIndexes& remembered = long_title_indexes();
  // The key is the characters' address, not their content: two equal long titles at different
  // addresses each get an entry, with the same index.
  if (const auto found = remembered.entries.find(title.data()); found != remembered.entries.end()) {
    return found->second.index;
  }
  // Clearing drops the held copies, so an old address can be reused by another text only once its
  // entry is gone.
  if (remembered.entries.size() >= LongTitleIndexes::kCapacity) remembered.entries.clear();
  const size_t index = placeholder_index(title.view());
  ++remembered.hashed;
  // The entry keeps a SharedText copy, which holds the characters at that address alive while the
  // entry is in the table.
  remembered.entries.emplace(title.data(), LongTitleIndexes::Entry{title, index});
  return index;
}

uint64_t long_titles_hashed() { return long_title_indexes().hashed; }

// For a 100 px tile this gives 32; a 20 px one gives 6.4, raised to 11; a 200 px one gives 64,
// lowered to 42.
float initials_size(float height) { return std::clamp(0.32f * height, 11.0f, 42.0f); }

// a and p are width-over-height ratios; heights below 1 count as 1, so a zero height cannot divide
// by zero.
UvRange cover_uv(ImVec2 rect, ImVec2 picture) {
  const float a = rect.x / std::max(rect.y, 1.0f);
  const float p = picture.x / std::max(picture.y, 1.0f);
  // When the rect is wider than the picture, the whole width is used with the middle band of the
  // height. For a 200×100 rect and a 100×100 picture, a = 2, p = 1 and band = 0.5, so v runs 0.25
  // … 0.75.
  if (a > p) {
    const float band = p / a;
    return {ImVec2(0, (1 - band) / 2), ImVec2(1, (1 + band) / 2)};
  }
  // A zero-width picture uses its whole width instead of dividing by zero.
  const float band = p > 0 ? a / p : 1.0f;
  return {ImVec2((1 - band) / 2, 0), ImVec2((1 + band) / 2, 1)};
}

ScreenRect contain_rect(ImVec2 min, ImVec2 max, ImVec2 picture) {
  // For a 100 px high rect the margin is 12 px on every side; below 25 px it stays at 3.
  const float margin = std::max(0.12f * (max.y - min.y), 3.0f);
  const ImVec2 inner_min(min.x + margin, min.y + margin);
  const ImVec2 inner_max(max.x - margin, max.y - margin);
  // The smaller of the two scales makes both sides fit; it enlarges a small picture as well as
  // shrinking a large one.
  const float scale = std::min((inner_max.x - inner_min.x) / std::max(picture.x, 1.0f),
                               (inner_max.y - inner_min.y) / std::max(picture.y, 1.0f));
  const ImVec2 size(picture.x * scale, picture.y * scale);
  const ImVec2 centre((inner_min.x + inner_max.x) / 2, (inner_min.y + inner_max.y) / 2);
  return {ImVec2(centre.x - size.x / 2, centre.y - size.y / 2), ImVec2(centre.x + size.x / 2, centre.y + size.y / 2)};
}

bool rect_visible(ImVec2 min, ImVec2 max) {
  const ImGuiWindow* window = ImGui::GetCurrentWindowRead();
  // A collapsed or clipped-out window sets SkipItems; returning false then keeps poster_image from
  // drawing or asking the cache.
  if (window == nullptr || window->SkipItems) return false;
  return ImGui::IsRectVisible(min, max);
}

void poster_image(ImageCache* images, ImVec2 min, ImVec2 max, std::string_view url, const SharedText& title,
                  uint8_t rounding, bool contain) {
  // Checked before the request, so the image cache is only asked for pictures on screen.
  if (!rect_visible(min, max)) return;
  ImDrawList& painter = *ImGui::GetWindowDrawList();
  const float radius = rounding;
  // A null texture, from a missing cache or a cache that returns none, gives the placeholder.
  TextureHandle texture = images ? images->request(url) : nullptr;
  if (!texture) {
    paint_placeholder(painter, min, max, title, radius);
    return;
  }
  const ImVec2 picture(static_cast<float>(texture->width), static_cast<float>(texture->height));
  if (!contain) {
    const UvRange uv = cover_uv(ImVec2(max.x - min.x, max.y - min.y), picture);
    painter.AddImageRounded(texture->imgui_id(), min, max, uv.uv0, uv.uv1, IM_COL32_WHITE, radius);
    return;
  }
  // Logos keep their whole picture: the raised backdrop takes the rounding, and the image is drawn
  // square-cornered inside the margin.
  painter.AddRectFilled(min, max, palette::raised_fill, radius);
  const ScreenRect inner = contain_rect(min, max, picture);
  painter.AddImage(texture->imgui_id(), inner.min, inner.max);
}
