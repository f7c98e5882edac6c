#pragma once
// What a list shows when it has nothing: a large glyph, a title and a hint, centred.
#include <string_view>

void empty_state(std::string_view glyph, std::string_view title, std::string_view hint);
