#include "ui/widgets/rows.hpp"

#include <string>

#include "ui/widgets/fonts.hpp"
#include "ui/widgets/interaction.hpp"
#include "ui/widgets/item_menus.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/posters.hpp"
#include "ui/widgets/star.hpp"
#include "ui/widgets/text_galley.hpp"

namespace {

void paint_number(ImDrawList& painter, ImVec2 row_min, float centre_y, uint64_t number) {
  if (number == 0) return;
  const std::string text = std::to_string(number);
  ImFont* face = font(FontFamily::Proportional, 12);
  const ImVec2 size = text_size(face, 12, text);
  painter.AddText(face, 12, ImVec2(row_min.x + 40 - size.x, centre_y - size.y / 2), palette::muted_text,
                  text.data(), text.data() + text.size());
}

void paint_texts(ImDrawList& painter, const Item& item, ImVec2 row_min, ImVec2 row_max, bool show_group) {
  const float x = row_min.x + 136;
  const float wrap = row_max.x - 50 - x;
  const float centre_y = (row_min.y + row_max.y) / 2;
  auto name = text_galley(item.name, 14.5f, palette::text, wrap, 1);
  if (show_group) {
    name->paint(painter, ImVec2(x, centre_y - 18));
    text_galley(item.group, 12, palette::muted_text, wrap, 1)->paint(painter, ImVec2(x, centre_y + 3));
  } else {
    name->paint(painter, ImVec2(x, centre_y - name->size.y / 2));
  }
}

}  // namespace

bool over_row_star(ImVec2 row_min, ImVec2 row_max, ImVec2 pointer) {
  const ImVec2 centre(row_max.x - 24, (row_min.y + row_max.y) / 2);
  return pointer.x >= centre.x - 15 && pointer.x <= centre.x + 15 && pointer.y >= centre.y - 15 &&
         pointer.y <= centre.y + 15;
}

std::optional<ItemAction> item_row(ImageCache* images, const Item& item, bool selected, bool favourite,
                                   bool show_group) {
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
  paint_number(painter, min, centre_y, item.number);
  poster_image(images, ImVec2(min.x + 52, min.y + 8), ImVec2(min.x + 122, min.y + 48), item.logo, item.name, 6, true);
  paint_texts(painter, item, min, max, show_group);

  const bool on_star = over_row_star(min, max, ImGui::GetIO().MousePos);
  if (response.hovered || favourite) {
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
  if (response.hovered && on_star) hover_text(favourite ? "Remove from favorites" : "Add to favorites");
  if (ImGui::BeginPopupContextItem("row menu")) {
    item_menu(result, favourite);
    ImGui::EndPopup();
  }
  return result;
}
