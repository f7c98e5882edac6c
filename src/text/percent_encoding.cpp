/*
 * Percent-escapes bytes one at a time. encode copies each byte or writes it as "%XX", as its
 * predicate decides. The two public encoders differ only in that predicate.
 */
#include "text/percent_encoding.hpp"

namespace {

bool unreserved(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
         byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

// A space stays as it is: only bytes below 0x20 and 0x7F count as control characters here.
bool breaks_path(unsigned char byte) { return byte == '%' || byte == '?' || byte == '#' || byte < 0x20 || byte == 0x7F; }

template <typename Escaped>
std::string encode(std::string_view text, Escaped escaped) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (escaped(byte)) {
      append_percent_escape(out, byte);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

void append_percent_escape(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out.push_back('%');
  // The high nibble comes first, so 0x2F becomes "%2F".
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 0x0F]);
}

std::string percent_encode(std::string_view text) {
  return encode(text, [](unsigned char byte) { return !unreserved(byte); });
}

std::string percent_encode_path_breakers(std::string_view text) { return encode(text, breaks_path); }
