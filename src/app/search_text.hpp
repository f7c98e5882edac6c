#pragma once
// The search text as every filter compares it: trimmed of Unicode white space at both ends, then
// lower-cased with full Unicode lower-casing (the same mapping as the items' search keys).
#include <string>
#include <string_view>

std::string search_text(std::string_view typed);

// `text` without Unicode white space at either end (invalid UTF-8 is kept as it is).
std::string_view trim_unicode_space(std::string_view text);

// Full Unicode lower case with the final-sigma rule; invalid UTF-8 becomes U+FFFD.
std::string lower_case_full(std::string_view text);
