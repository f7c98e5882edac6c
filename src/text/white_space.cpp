#include "text/white_space.hpp"

#include <cstdint>

namespace {

bool is_white_space(uint32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Length of the white-space character at the start of `text`, 0 when there is none.
size_t leading_space_length(std::string_view text) {
  auto b = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  if (text.empty()) return 0;
  if (b(0) < 0x80) return is_white_space(b(0)) ? 1 : 0;
  if ((b(0) & 0xE0) == 0xC0 && text.size() >= 2) {
    uint32_t c = ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    return (b(1) & 0xC0) == 0x80 && is_white_space(c) ? 2 : 0;
  }
  if ((b(0) & 0xF0) == 0xE0 && text.size() >= 3) {
    uint32_t c = ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    return (b(1) & 0xC0) == 0x80 && (b(2) & 0xC0) == 0x80 && is_white_space(c) ? 3 : 0;
  }
  return 0;  // no white-space character needs four bytes
}

// Length of the white-space character at the end of `text`, 0 when there is none.
size_t trailing_space_length(std::string_view text) {
  for (size_t len = 1; len <= 3 && len <= text.size(); ++len) {
    std::string_view tail = text.substr(text.size() - len);
    if (leading_space_length(tail) == len) return len;
  }
  return 0;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  while (size_t n = leading_space_length(text)) text.remove_prefix(n);
  while (size_t n = trailing_space_length(text)) text.remove_suffix(n);
  return text;
}

size_t white_space_length_at(std::string_view text) { return leading_space_length(text); }
