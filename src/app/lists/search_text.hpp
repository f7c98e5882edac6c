#pragma once
// The search text as every filter compares it: trimmed of Unicode white space at both ends, then
// lower-cased with full Unicode lower-casing (the same mapping as the items' search keys).
#include <string>
#include <string_view>

std::string search_text(std::string_view typed);
