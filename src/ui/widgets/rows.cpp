#include "ui/widgets/rows.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/widgets/fonts.hpp"
#include "ui/widgets/interaction.hpp"
#include "ui/widgets/item_menus.hpp"
#include "ui/widgets/number_column.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/posters.hpp"
#include "ui/widgets/star.hpp"
#include "ui/widgets/text_format.hpp"
#include "ui/widgets/text_galley.hpp"

namespace {

// The standard row, and the narrow one that keeps its name about 150 px wide.
constexpr ItemRowColumns kStandardColumns{40, 52, 70, 136, 0};
constexpr ItemRowColumns kNarrowColumns{30, 34, 40, 82, 0};
constexpr float kStandardNameRightMargin = 50;  // the star's box and a gap
constexpr float kNarrowNameRightMargin = 10;
constexpr float kNarrowStarRoom = 38;
constexpr float kShortestNameWidth = 150;
constexpr float kNumberSize = 12;
constexpr float kNumberLeftMargin = 4;  // keeps the widest number off the selected row's rounded edge
constexpr float kNarrowestLogo = 22;    // what a narrow row's logo box keeps when it makes room

// `columns` with the number column widened to hold `number_width`. The logo moves right with it; in a
// narrow row the logo box first gives up its width (down to `kNarrowestLogo`) so that the name keeps its
// room, and the name moves right only by what is left.
ItemRowColumns widened(ItemRowColumns columns, float number_width, bool narrow) {
  const float extra = std::max(0.0f, std::ceil(number_width) + kNumberLeftMargin - columns.number_right);
  const float given = narrow ? std::min(extra, columns.logo_width - kNarrowestLogo) : 0.0f;
  columns.number_right += extra;
  columns.logo_left += extra;
  columns.logo_width -= given;
  columns.name_left += extra - given;
  return columns;
}

void paint_number(ImDrawList& painter, float number_right, float centre_y, uint64_t number) {
  if (number == 0) return;
  const std::string text = std::to_string(number);
  ImFont* face = font(FontFamily::Proportional, kNumberSize);
  const ImVec2 size = text_size(face, kNumberSize, text);
  painter.AddText(face, kNumberSize, ImVec2(number_right - size.x, centre_y - size.y / 2), palette::muted_text,
                  text.data(), text.data() + text.size());
}

// Paints the name (and the category); true when the name was cut to the row.
bool paint_texts(ImDrawList& painter, const Item& item, float x, float wrap, ImVec2 row_min, ImVec2 row_max,
                 bool show_group) {
  const float centre_y = (row_min.y + row_max.y) / 2;
  auto name = text_galley(item.name, 14.5f, palette::text, wrap, 1);
  if (show_group) {
    name->paint(painter, ImVec2(x, centre_y - 18));
    text_galley(item.group, 12, palette::muted_text, wrap, 1)->paint(painter, ImVec2(x, centre_y + 3));
  } else {
    name->paint(painter, ImVec2(x, centre_y - name->size.y / 2));
  }
  return name->cut;
}

}  // namespace

ItemRowColumns item_row_columns(float row_width, bool star_shown, float number_width) {
  ItemRowColumns columns = widened(kStandardColumns, number_width, false);
  if (row_width - columns.name_left - kStandardNameRightMargin >= kShortestNameWidth) {
    columns.name_width = row_width - kStandardNameRightMargin - columns.name_left;
    return columns;
  }
  columns = widened(kNarrowColumns, number_width, true);
  columns.name_width = row_width - (star_shown ? kNarrowStarRoom : kNarrowNameRightMargin) - columns.name_left;
  return columns;
}

bool over_row_star(ImVec2 row_min, ImVec2 row_max, ImVec2 pointer) {
  const ImVec2 centre(row_max.x - 24, (row_min.y + row_max.y) / 2);
  return pointer.x >= centre.x - 15 && pointer.x <= centre.x + 15 && pointer.y >= centre.y - 15 &&
         pointer.y <= centre.y + 15;
}

std::optional<ItemAction> item_row(ImageCache* images, const Item& item, bool selected, bool favourite,
                                   bool show_group, uint32_t largest_number) {
  const float width = ImGui::GetContentRegionAvail().x;
  const Response response = click_area(ImGui::GetID("row"), ImVec2(width, kItemRowHeight));
  if (!rect_visible(response.min, response.max)) return std::nullopt;
  ImDrawList& painter = *ImGui::GetWindowDrawList();
  const ImVec2 min = response.min, max = response.max;
  const float centre_y = (min.y + max.y) / 2;

  if (selected) {
    painter.AddRectFilled(min, max, palette::highlight_fill, 10);
  } else if (response.hovered) {
    painter.AddRectFilled(min, max, palette::window_fill, 10);
  }
  const bool star_shown = response.hovered || favourite;
  const ItemRowColumns columns =
      item_row_columns(width, star_shown, number_column_width(std::max(largest_number, item.number), kNumberSize));
  paint_number(painter, min.x + columns.number_right, centre_y, item.number);
  const ImVec2 logo_min(min.x + columns.logo_left, min.y + 8);
  poster_image(images, logo_min, ImVec2(logo_min.x + columns.logo_width, logo_min.y + 40), item.logo, item.name, 6, true);
  const bool name_cut = paint_texts(painter, item, min.x + columns.name_left, columns.name_width, min, max, show_group);

  const bool on_star = over_row_star(min, max, ImGui::GetIO().MousePos);
  if (star_shown) {
    const ImU32 colour = favourite || on_star ? palette::warning : palette::muted_text;
    paint_star(painter, ImVec2(max.x - 24, centre_y), 8.5f, favourite, colour);
  }

  std::optional<ItemAction> result;
  if (response.clicked) {
    if (ImGui::GetIO().MouseClickedLastCount[0] >= 2) {
      result = ItemAction::Play;
    } else {
      result = on_star ? ItemAction::ToggleFavorite : ItemAction::Select;
    }
  }
  if (response.hovered && on_star) {
    hover_text(favourite ? "Remove from favorites" : "Add to favorites");
  } else if (response.hovered && name_cut) {
    hover_text(shown_name(item.name));
  }
  if (ImGui::BeginPopupContextItem("row menu")) {
    item_menu(result, favourite);
    ImGui::EndPopup();
  }
  return result;
}
