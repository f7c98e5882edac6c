#pragma once
// Search keys: the full Unicode lower case (root locale, final sigma) that searches compare with.
#include <string>
#include <string_view>

#include "store/model.hpp"

// Full lower case of UTF-8 text; each character may become several. Ill-formed bytes pass unchanged.
std::string full_lower_case(std::string_view text);
// Full upper case of UTF-8 text (root locale): "ß" becomes "SS". Ill-formed bytes pass unchanged.
std::string full_upper_case(std::string_view text);

// Sets the search key of every item inside the store's favourites and recently watched entries.
void fill_saved_search_keys(Store& store);
