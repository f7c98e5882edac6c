/*
 * Shortens outside text to a byte limit and adds "…", so a cut result can be up to three bytes
 * over the limit.
 */
#include "text/shown_text.hpp"

#include <cstdint>

std::string cut_text(std::string_view text, size_t longest) {
  if (text.size() <= longest) return std::string(text);
  size_t end = longest;
  while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) --end;  // not inside a character
  return std::string(text.substr(0, end)) + "\xE2\x80\xA6";
}

std::string shown_name(std::string_view name) { return cut_text(name, kLongestShownName); }

std::string quoted_text(std::string_view text) { return cut_text(text, kLongestQuotedText); }
