#pragma once
// Favorites (the active playlist's favourites in three tabs by kind) and Recently watched (its watch
// history with the age of each entry). Both follow the top bar's search text.
#include <cstddef>
#include <string>

#include "store/model.hpp"

class App;

// "📺  Live TV   3": the tab's glyph, name and count of favourites.
std::string favorites_tab_label(Kind kind, size_t count);

// "No favorite live tv", "No favorite movies", "No favorite series".
std::string no_favorites_title(Kind kind);

// A history row's second line: the kind's glyph and the saved second line, else the item's category.
std::string history_second_line(const Saved& entry);

void favorites_screen(App& app);
void history_screen(App& app);
