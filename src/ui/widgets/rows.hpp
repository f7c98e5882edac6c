#pragma once
// The 56 px list row of a channel: number, logo, name (and category), favourite star, right-click menu.
#include <imgui.h>

#include <cstdint>
#include <optional>

#include "app/lists/item_action.hpp"
#include "app/lists/list_state.hpp"
#include "store/model.hpp"

class ImageCache;

// Where the parts of a channel row `row_width` wide lie, as offsets from its left edge. A row too narrow
// to leave its name about 150 px (the list at the window's smallest size) gets narrower number and logo
// columns, and keeps room for the star at its right end only while the star shows (hovered, or a
// favourite). `number_width` is what the list's widest number takes (`number_column_width`): a number
// wider than the column's usual room widens it and moves the logo right by as much; the name moves with
// it in a standard row, while a narrow row's logo box narrows first to keep the name's room.
struct ItemRowColumns {
  float number_right = 0;  // the number's right edge
  float logo_left = 0;
  float logo_width = 0;    // the logo box is 40 px high
  float name_left = 0;
  float name_width = 0;    // the name's and the category's wrap width
};
ItemRowColumns item_row_columns(float row_width, bool star_shown, float number_width = 0);

// Whether `pointer` lies in the 30 × 30 star box centred at (row right − 24, row centre), edges included.
bool over_row_star(ImVec2 row_min, ImVec2 row_max, ImVec2 pointer);

// Lays the row out at the cursor across the available width, its number column as wide as the
// list's `largest_number` takes (so every row of a list keeps its columns). Returns what the user asked
// for: a double click plays, a click on the star toggles the favourite, any other click selects; a
// choice in the row's right-click menu replaces that. None when the row is not visible. While the row
// is hovered, a name cut to the row's width shows whole (up to a bound) as the row's hover text.
std::optional<ItemAction> item_row(ImageCache* images, const Item& item, bool selected, bool favourite,
                                   bool show_group, uint32_t largest_number);
