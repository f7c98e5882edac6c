/*
 * Copies valid UTF-8 sequences as they are and writes U+FFFD for each invalid one, checking lead
 * bytes and second-byte ranges itself. For a three- or four-byte lead, it counts how many bytes
 * form a valid start and skips all of them under a single U+FFFD.
 */
#include "text/utf8_text.hpp"

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  auto continuation = [&](size_t k) { return k < bytes.size() && (at(k) & 0xC0) == 0x80; };
  while (i < bytes.size()) {
    unsigned char b = at(i);
    size_t length = 0;
    if (b < 0x80) {
      length = 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
      length = continuation(i + 1) ? 2 : 0;
    } else if (b >= 0xE0 && b <= 0xEF) {
      // E0 needs A0..BF, which rules out overlong forms, and ED needs 80..9F, which rules out
      // surrogates. On the next branch F0 and F4 are bounded the same way, against overlong forms
      // and values above U+10FFFF.
      bool second_ok = i + 1 < bytes.size() && (b == 0xE0   ? at(i + 1) >= 0xA0 && at(i + 1) <= 0xBF
                                                 : b == 0xED ? at(i + 1) >= 0x80 && at(i + 1) <= 0x9F
                                                             : continuation(i + 1));
      if (second_ok) length = continuation(i + 2) ? 3 : 0;
      if (!second_ok || length == 0) {  // a maximal valid prefix is replaced once
        out += "\xEF\xBF\xBD";
        i += second_ok ? 2 : 1;
        continue;
      }
    } else if (b >= 0xF0 && b <= 0xF4) {
      bool second_ok = i + 1 < bytes.size() && (b == 0xF0   ? at(i + 1) >= 0x90 && at(i + 1) <= 0xBF
                                                 : b == 0xF4 ? at(i + 1) >= 0x80 && at(i + 1) <= 0x8F
                                                             : continuation(i + 1));
      // For example, F0 90 80 41 gives 3 valid bytes: one U+FFFD replaces those three, and 41 is
      // read next.
      size_t valid = second_ok ? (continuation(i + 2) ? (continuation(i + 3) ? 4 : 3) : 2) : 1;
      if (valid == 4) {
        length = 4;
      } else {
        out += "\xEF\xBF\xBD";
        i += valid;
        continue;
      }
    }
    // Bytes 80..C1 and F5..FF each become one U+FFFD, as does a two-byte lead without its
    // continuation byte.
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      i += 1;
      continue;
    }
    out.append(bytes.substr(i, length));
    i += length;
  }
  return out;
}
