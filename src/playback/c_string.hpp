#pragma once
// Texts handed to libmpv: NUL-terminated copies with every NUL inside removed, so that a stray NUL in a
// title or address is dropped instead of cutting the text short.
#include <string>
#include <string_view>
#include <vector>

std::string to_c_string(std::string_view text);
std::vector<std::string> to_c_strings(const std::vector<std::string>& texts);
