/*
 * Trims the typed text first, then lower-cases it.
 */
#include "app/search_text.hpp"

#include "provider/white_space.hpp"
#include "store/search_key.hpp"

std::string search_text(std::string_view typed) { return full_lower_case(trim_white_space(typed)); }
