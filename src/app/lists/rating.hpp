#pragma once
// The provider's free-text rating read as a number. Every place that reads a rating (poster badges,
// top-rated rows, the details window) goes through here, so all agree on what counts as a rating.
#include <optional>
#include <string>
#include <string_view>

// The rating as a finite 32-bit value greater than 0: the text trimmed of white space, then an optional
// "+", then a plain decimal number ("7.5", "8", ".5", "1e1"), read the same whatever the process's
// locale. Everything else is no rating: empty or zero texts, negatives, "inf", "nan", values beyond the
// 32-bit range ("1e999"), hexadecimal, commas, trailing text.
std::optional<float> read_rating(std::string_view text);

// The rating with one decimal ("7.5", "8.0"), or none when `text` holds no rating.
std::optional<std::string> rating_text(std::string_view text);
