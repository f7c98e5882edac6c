/*
 * Formats a count by walking its decimal digits and putting a comma wherever the number of digits
 * left is a multiple of three.
 */
#include "text/count_text.hpp"

std::string format_count(uint64_t number) {
  std::string digits = std::to_string(number);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}
