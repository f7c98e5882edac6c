#pragma once
// The sidebar: the brand, the playlist chooser, the BROWSE and LIBRARY rows with their counts, and at
// the bottom the Playlists and Settings rows above the player's status line.
#include <optional>
#include <string>
#include <string_view>

class App;

void sidebar(App& app);

// One navigation row as wide as the available width and 38 px high: glyph, label and an optional count
// at the right. Returns true when it was clicked.
bool sidebar_nav_item(std::string_view glyph, std::string_view label, bool selected,
                      std::optional<std::string_view> count);

// The chooser's second line while a load runs: "Updating…" over a shown catalogue, else the whole
// seconds it has run ("Loading… {}s", never negative).
std::string chooser_loading_text(bool background, double started, double now);
