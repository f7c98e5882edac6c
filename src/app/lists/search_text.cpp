/*
 * Trims typed search, then lower-cases it, so it compares like item keys.
 */
#include "app/lists/search_text.hpp"

#include "text/case_mapping.hpp"
#include "text/white_space.hpp"

std::string search_text(std::string_view typed) { return full_lower_case(trim_white_space(typed)); }
