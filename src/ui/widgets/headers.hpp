#pragma once
// The title of a section (a Home row, a search result group) with an optional link at its right end.
#include <optional>
#include <string_view>

// Lays out the title in semi-bold 17 px and, when `link` is given, "{link}  ›" at the row's right end.
// Returns true when the link was clicked in this frame.
bool section_header(std::string_view title, std::optional<std::string_view> link = std::nullopt);
