#include "playback/stream_address.hpp"

#include <sys/stat.h>

#include <array>
#include <optional>
#include <string>

#include "text/ascii_case.hpp"

namespace {

constexpr std::array<std::string_view, 9> kStreamingSchemes = {"http", "https", "rtmp", "rtmps", "rtsp",
                                                               "rtp",  "udp",   "srt",  "mms"};

bool is_scheme_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
         c == '.';
}

// The lower-cased scheme before "://", or none when the text has no such prefix.
std::optional<std::string> scheme_of(std::string_view address) {
  auto end = address.find("://");
  // A text with no "://", or one starting with it, has no scheme.
  if (end == std::string_view::npos || end == 0) return std::nullopt;
  std::string scheme;
  for (char c : address.substr(0, end)) {
    if (!is_scheme_char(c)) return std::nullopt;
    scheme.push_back(ascii_lower(c));
  }
  return scheme;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = ascii_lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The path of a file:// address with its %XX escapes decoded, as the player reads it. Only the empty
// host and "localhost" name this machine.
std::optional<std::string> file_url_path(std::string_view address) {
  std::string_view rest = address.substr(address.find("://") + 3);
  if (rest.substr(0, 9) == "localhost") rest.remove_prefix(9);
  if (rest.empty() || rest.front() != '/') return std::nullopt;
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%') {
      // A '%' needs two more characters after it, so a "%4" at the very end makes the whole
      // address unplayable.
      if (i + 2 >= rest.size()) return std::nullopt;
      int high = hex_value(rest[i + 1]), low = hex_value(rest[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      path.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      path.push_back(rest[i]);
    }
  }
  // An escaped "%00" would end the C string passed to `stat` early, so it would test a different
  // path than the one written.
  if (path.find('\0') != std::string::npos) return std::nullopt;
  return path;
}

bool is_regular_file(const std::string& path) {
  struct stat info {};
  // `stat` follows symbolic links, so a link to a regular file passes. A directory, a device or a
  // missing path fails.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool is_playable_address(std::string_view address) {
  auto scheme = scheme_of(address);
  if (!scheme) return false;
  for (auto allowed : kStreamingSchemes)
    if (*scheme == allowed) return true;
  // Every other scheme, such as the player's internal protocols, is refused here.
  if (*scheme != "file") return false;
  auto path = file_url_path(address);
  return path && is_regular_file(*path);
}
