#pragma once
// Trimming of Unicode White_Space at both ends of UTF-8 text, as provider fields and typed addresses need.
#include <string>
#include <string_view>

// `text` without the Unicode White_Space characters at its start and end; invalid UTF-8 is kept as is.
std::string_view trim_white_space(std::string_view text);

// Byte length of the White_Space character that `text` starts with; 0 when it starts with none.
size_t white_space_length_at(std::string_view text);
