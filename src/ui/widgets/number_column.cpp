/*
 * Sizes the column as the digit count of the largest number times the widest digit glyph; for
 * example, 1234 at 9 px per digit gives 36.
 */
#include "ui/widgets/number_column.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "ui/widgets/fonts.hpp"

float number_column_width(uint32_t largest, float size) {
  ImFont* face = font(FontFamily::Proportional, size);
  float digit = 0;
  for (const char c : std::string_view("0123456789"))
    digit = std::max(digit, text_size(face, size, std::string_view(&c, 1)).x);
  const float places = static_cast<float>(std::to_string(largest).size());
  return std::ceil(places * digit);
}
