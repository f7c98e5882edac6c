/*
 * Turns a title into a file name by decoding it one character at a time with ICU. Kept characters
 * are copied as written; each other character, or each ill-formed sequence, becomes one "_".
 */
#include "text/text_chars.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace {

bool kept_in_file_name(UChar32 c) {
  if (c == '-' || c == ' ') return true;
  if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
  int8_t type = u_charType(c);
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

}  // namespace

std::string safe_file_name(std::string_view title) {
  std::string out;
  out.reserve(title.size());
  int32_t length = static_cast<int32_t>(title.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(title.data());
  for (int32_t i = 0; i < length;) {
    int32_t start = i;
    UChar32 c;
    // U8_NEXT moves i past the sequence and yields a negative c for ill-formed bytes.
    U8_NEXT(bytes, i, length, c);
    if (c >= 0 && kept_in_file_name(c)) out.append(title.substr(start, i - start));
    else out.push_back('_');
  }
  return out;
}
