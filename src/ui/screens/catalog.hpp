#pragma once
// The catalogue screens (Live TV, Movies, Series): the category panel on the left, the item list in the
// middle (channel rows or a poster grid) and, for Live TV, the channel panel on the right.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "store/model.hpp"

class App;

// The screen of `kind`, drawn from the catalogue held for this frame.
void catalog_screen(App& app, const Catalog& shown, Kind kind);

// Whether the category panel offers "Filter categories": more than 8 categories.
bool shows_category_filter(const Section& section);

// The category panel's rows: none (the All row) first, then the positions in `section.groups` of the
// names whose lower-case form contains the filter text, trimmed and lower-cased.
std::vector<std::optional<size_t>> category_rows(const Section& section, std::string_view typed_filter);

// The widths of the category panel and the channel panel (0 without one) in a screen `available` px
// wide. They are 250 and 340 while the item list between them keeps 280 px for its rows. At the
// window's smallest size those two would leave the list 70 px, too little for any channel name: so in a
// narrower screen the channel panel gives up width first, then the category panel, each down to a floor.
struct CatalogPanelWidths {
  float categories = 0;
  float channels = 0;
};
CatalogPanelWidths catalog_panel_widths(float available, bool with_channel_panel);

// The poster grid's shape for an available width `available` and `count` items.
struct PosterGrid {
  size_t columns = 1;
  float card_width = 0;
  float row_height = 0;  // a card's height plus 2 px
  size_t rows = 0;
};
PosterGrid poster_grid(float available, size_t count);
