#pragma once
// The welcome screen, shown while no playlist exists: the product, the two ways to add a subscription,
// the phone pairing panel, the player banner and a help box with the maker's contact links.
#include <imgui.h>

#include <optional>
#include <string>
#include <string_view>

class App;

void welcome_screen(App& app);

// One choice card `width` x 168 at the cursor: icon tile, title and up to three rows of text. Returns
// whether it was clicked.
bool feature_line(float width, std::string_view icon, std::string_view title, std::string_view text);

// The leading gap that centres the two 300 px cards 18 px apart (never negative).
float welcome_choices_gap(float available_width);

// The help block: the title, the plans line and the contact links, as wide as the available width.
// Returns the address of the contact link clicked.
std::optional<std::string> help_panel(std::string_view title);
