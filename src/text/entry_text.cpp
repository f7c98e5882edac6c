/*
 * Bounds outside text to the entry limits: names and descriptions are cut through cut_text, while
 * addresses are only measured.
 */
#include "text/entry_text.hpp"

#include "text/shown_text.hpp"

std::string entry_text(std::string_view text) { return cut_text(text, kLongestEntryText); }

std::string entry_description(std::string_view text) { return cut_text(text, kLongestEntryDescription); }

bool fits_entry_address(std::string_view address) { return address.size() <= kLongestEntryAddress; }
