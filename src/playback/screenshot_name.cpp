/*
 * Builds screenshot file names from the playing item's name and the local time. The name is passed
 * through `safe_file_name`, trimmed of spaces and cut on a UTF-8 character boundary, and the time
 * is appended after one space. A free path is then found by trying numbered names against the
 * caller's `exists` test.
 */
#include "playback/screenshot_name.hpp"

#include <ctime>

#include "text/text_chars.hpp"

namespace {

std::string_view trim_blanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // A name made only of spaces trims to empty, so the base becomes a single space followed by the
  // time.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

constexpr int kMaxScreenshotCounter = 9999;

// UTF-8 continuation bytes have the bit pattern 10xxxxxx, so no character starts on one.
bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// At most `limit` bytes of UTF-8 text, never splitting a character.
std::string_view cut_on_character(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t end = limit;
  while (end > 0 && is_continuation_byte(text[end])) --end;
  return text.substr(0, end);
}

}  // namespace

std::string screenshot_base_name(std::string_view item_name, std::string_view local_time) {
  const std::string safe = safe_file_name(item_name);
  const std::string_view title = cut_on_character(trim_blanks(safe), kScreenshotTitleBytes);
  std::string base(title);
  base += ' ';
  base += local_time;
  return base;
}

std::string screenshot_time_text(int64_t unix_seconds) {
  const std::time_t seconds = static_cast<std::time_t>(unix_seconds);
  std::tm local{};
  // When the seconds can't be turned into local time, a fixed text of zeros still gives a name of
  // the usual shape.
  if (!localtime_r(&seconds, &local)) return "0000-00-00 00-00-00";
  char text[64];
  const size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &local);
  return std::string(text, length);
}

std::filesystem::path free_screenshot_path(const std::filesystem::path& folder, const std::string& base,
                                           const std::function<bool(const std::filesystem::path&)>& exists) {
  std::filesystem::path path = folder / (base + ".png");
  // A folder so full that every counter is taken gets the last name overwritten rather than a hang.
  for (int n = 2; n <= kMaxScreenshotCounter && exists(path); ++n) path = folder / (base + " (" + std::to_string(n) + ").png");
  return path;
}
