#pragma once
// simdjson refuses integers beyond its 64-bit types (and reads "-0" as the integer 0). Giving such an
// integer a ".0" ending before parsing keeps the text valid JSON and makes the parser read it as a float.
#include <cstdint>
#include <string>
#include <string_view>

enum class IntegerRewrite : uint8_t {
  BeyondSixtyFourBits,              // below -2^63 or above 2^64-1
  BeyondSixtyFourBitsAndMinusZero,  // those and "-0"
};

// Copies the JSON `text` into `out`, ending each chosen integer outside strings with ".0"; everything
// else, invalid text included, is copied unchanged. True when at least one integer was rewritten.
bool add_fraction_to_integers(std::string_view text, std::string& out, IntegerRewrite which);
