#pragma once
// The 56 px list row of a channel: number, logo, name (and category), favourite star, right-click menu.
#include <imgui.h>

#include <optional>

#include "app/lists/item_action.hpp"
#include "app/lists/list_state.hpp"
#include "store/model.hpp"

class ImageCache;

// Whether `pointer` lies in the 30 × 30 star box centred at (row right − 24, row centre), edges included.
bool over_row_star(ImVec2 row_min, ImVec2 row_max, ImVec2 pointer);

// Lays the row out at the cursor across the available width. Returns what the user asked for: a double
// click plays, a click on the star toggles the favourite, any other click selects; a choice in the
// row's right-click menu replaces that. None when the row is not visible.
std::optional<ItemAction> item_row(ImageCache* images, const Item& item, bool selected, bool favourite,
                                   bool show_group);
