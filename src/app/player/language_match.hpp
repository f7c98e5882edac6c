#pragma once
// Preferred track languages match a track's language when equal ignoring ASCII case ("EN" matches
// "en", never "eng").
#include <string_view>

bool same_language(std::string_view preferred, std::string_view track_language);
