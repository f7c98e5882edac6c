/*
 * Copies texts with each embedded NUL dropped, one text at a time or a whole list kept in order.
 */
#include "playback/c_string.hpp"

#include <algorithm>

std::string to_c_string(std::string_view text) {
  std::string copy(text);
  // Erase-remove closes the gaps and trims the tail, so "a\0b" becomes "ab".
  copy.erase(std::remove(copy.begin(), copy.end(), '\0'), copy.end());
  return copy;  // c_str() supplies the terminating NUL
}

std::vector<std::string> to_c_strings(const std::vector<std::string>& texts) {
  std::vector<std::string> copies;
  copies.reserve(texts.size());
  for (const auto& text : texts) copies.push_back(to_c_string(text));
  return copies;
}
