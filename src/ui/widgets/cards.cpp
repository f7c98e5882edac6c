/*
 * poster_card reserves a click area of width x (1.5 x width + 46): a 2:3 poster and two
 * single-line text rows beneath it. Painting is skipped when that area is off screen. The poster
 * is drawn first and the badges over it. Hovering adds a darkening veil with a glyph that depends
 * on whether the item has a URL. The rating badge appears only when rating_text yields a number,
 * and the star badge only for favourites.
 */
#include "ui/widgets/cards.hpp"

#include "app/lists/rating.hpp"
#include "ui/widgets/fonts.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/posters.hpp"
#include "ui/widgets/star.hpp"
#include "ui/widgets/text_format.hpp"
#include "ui/widgets/text_galley.hpp"

namespace {

constexpr float kPosterRounding = 10;
constexpr ImU32 kVeil = IM_COL32(0, 0, 0, 90);
constexpr ImU32 kBadgeFill = IM_COL32(0, 0, 0, 170);

void paint_hover_veil(ImDrawList& painter, ImVec2 min, ImVec2 max, bool playable) {
  painter.AddRectFilled(min, max, kVeil, kPosterRounding);
  const ImVec2 centre((min.x + max.x) / 2, (min.y + max.y) / 2);
  painter.AddCircleFilled(centre, 24, palette::button, 32);
  const char* glyph = playable ? "\xE2\x96\xB6" : "\xE2\x84\xB9";  // ▶ or ℹ
  ImFont* face = font(FontFamily::Proportional, 18);
  const ImVec2 size = text_size(face, 18, glyph);
  // Only the play glyph is shifted 2 px to the right of centre; the other glyph is centred
  // exactly.
  const float nudge = playable ? 2.0f : 0.0f;
  painter.AddText(face, 18, ImVec2(centre.x - size.x / 2 + nudge, centre.y - size.y / 2), IM_COL32_WHITE, glyph);
  // 2 px outline along the inside of the poster's edge.
  painter.AddRect(ImVec2(min.x + 1, min.y + 1), ImVec2(max.x - 1, max.y - 1), palette::button, kPosterRounding, 0,
                  2.0f);
}

void paint_rating_badge(ImDrawList& painter, ImVec2 poster_min, const std::string& rating) {
  const std::optional<std::string> number = rating_text(rating);
  if (!number) return;
  const ImVec2 min(poster_min.x + 8, poster_min.y + 8);
  // The badge is a fixed 52 x 22 box inset 8 px from the poster's corner, with its text centred
  // inside it.
  const ImVec2 max(min.x + 52, min.y + 22);
  painter.AddRectFilled(min, max, kBadgeFill, 6);
  const std::string text = "\xE2\x98\x85 " + *number;  // ★
  ImFont* face = font(FontFamily::Proportional, 12);
  const ImVec2 size = text_size(face, 12, text);
  painter.AddText(face, 12, ImVec2((min.x + max.x - size.x) / 2, (min.y + max.y - size.y) / 2), palette::warning,
                  text.data(), text.data() + text.size());
}

void paint_favourite_badge(ImDrawList& painter, ImVec2 poster_min, ImVec2 poster_max) {
  // The circle's centre is 18 px in from the poster's top-right corner and its radius is 13.
  const ImVec2 centre(poster_max.x - 18, poster_min.y + 18);
  painter.AddCircleFilled(centre, 13, kBadgeFill, 24);
  paint_star(painter, centre, 7.5f, true, palette::warning);
}

}  // namespace

// Width 160 gives a 240 px poster and 286 px in all. The extra 46 px holds the title at poster
// bottom + 8 and the second line at + 27.
float poster_card_height(float width) { return 1.5f * width + 46; }

Response poster_card(ImageCache* images, const Item& item, float width, bool favourite) {
  const Response response = click_area(ImGui::GetID("card"), ImVec2(width, poster_card_height(width)));
  if (!rect_visible(response.min, response.max)) return response;
  ImDrawList& painter = *ImGui::GetWindowDrawList();
  const ImVec2 poster_min = response.min;
  const ImVec2 poster_max(response.min.x + width, response.min.y + 1.5f * width);
  poster_image(images, poster_min, poster_max, item.logo, item.name, static_cast<uint8_t>(kPosterRounding), false);
  if (response.hovered) paint_hover_veil(painter, poster_min, poster_max, !item.url.empty());
  paint_rating_badge(painter, poster_min, item.rating);
  if (favourite) paint_favourite_badge(painter, poster_min, poster_max);

  const ImU32 title_colour = response.hovered ? IM_COL32_WHITE : palette::text;
  text_galley(item.name, 14, title_colour, width, 1)->paint(painter, ImVec2(response.min.x + 2, poster_max.y + 8));
  // The second line shows the year, or the group when the year is empty.
  const std::string& second = item.year.empty() ? item.group : item.year;
  text_galley(second, 12, palette::muted_text, width, 1)->paint(painter, ImVec2(response.min.x + 2, poster_max.y + 27));
  if (response.hovered) hover_text(shown_name(item.name));
  return response;
}
