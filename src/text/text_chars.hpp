#pragma once
// Character-level text helpers.
#include <string>
#include <string_view>

// Keeps letters (Alphabetic), numbers (Nd, Nl, No), "-" and spaces; every other character, and every
// ill-formed byte, becomes "_". The result has as many characters as the title.
std::string safe_file_name(std::string_view title);
