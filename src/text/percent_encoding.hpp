#pragma once
// Percent-encoding of bytes in web addresses ("%" and two upper-case hex digits).
#include <string>
#include <string_view>

// Appends `byte` as "%XX".
void append_percent_escape(std::string& out, unsigned char byte);

// Letters, digits and "-._~" stay; every other byte becomes "%XX" (a query value or path segment).
std::string percent_encode(std::string_view text);

// Only "%", "?", "#" and control characters become "%XX": the bytes that would end or change a path.
std::string percent_encode_path_breakers(std::string_view text);
