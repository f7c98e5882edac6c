#include "app/lists/rating.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

#include "text/white_space.hpp"

std::optional<float> read_rating(std::string_view text) {
  std::string_view number = trim_white_space(text);
  // from_chars takes no plus sign; one is allowed before the number, never before another sign.
  if (!number.empty() && number.front() == '+') {
    number.remove_prefix(1);
    if (!number.empty() && (number.front() == '+' || number.front() == '-')) return std::nullopt;
  }
  if (number.empty()) return std::nullopt;
  float value = 0;
  const char* end = number.data() + number.size();
  // `general` reads decimal and exponent forms only: no hexadecimal.
  auto [stop, error] = std::from_chars(number.data(), end, value, std::chars_format::general);
  if (error != std::errc() || stop != end) return std::nullopt;
  if (!std::isfinite(value) || !(value > 0.0f)) return std::nullopt;
  return value;
}

std::optional<std::string> rating_text(std::string_view text) {
  std::optional<float> value = read_rating(text);
  if (!value) return std::nullopt;
  char buffer[64];
  auto [stop, error] = std::to_chars(buffer, buffer + sizeof buffer, *value, std::chars_format::fixed, 1);
  if (error != std::errc()) return std::nullopt;
  return std::string(buffer, stop);
}
