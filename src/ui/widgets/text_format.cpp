/*
 * Formats times, dates and name initials for display. Ages are given relative to now in coarse
 * steps, dates and clocks come from local time, and initials are found with ICU character
 * properties.
 */
#include "ui/widgets/text_format.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <ctime>
#include <optional>

#include "platform/local_time.hpp"

namespace {

constexpr int64_t kMinute = 60;
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;

// Letters come from the Alphabetic property, plus digits, letter numbers and other numbers, so a
// name starting with a numeral takes that numeral as its initial.
bool is_alphanumeric(UChar32 c) {
  if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
  int8_t type = u_charType(c);
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// Full Unicode upper case of one character (root locale), appended as UTF-8.
void append_upper(std::string& out, UChar32 c) {
  UChar source[2];
  int32_t source_len = 0;
  // One code point takes at most two UTF-16 units, so the two-unit buffer always fits.
  U16_APPEND_UNSAFE(source, source_len, c);
  UChar upper[8];
  UErrorCode status = U_ZERO_ERROR;
  // Upper case can lengthen a character (ß becomes SS), hence the room for eight units; the empty
  // locale is the root one.
  int32_t upper_len = u_strToUpper(upper, 8, source, source_len, "", &status);
  // On failure the character is kept as it was.
  if (U_FAILURE(status)) {
    upper_len = source_len;
    std::copy(source, source + source_len, upper);
  }
  for (int32_t i = 0; i < upper_len;) {
    UChar32 u;
    U16_NEXT(upper, i, upper_len, u);
    char bytes[4];
    int32_t n = 0;
    UBool error = false;
    U8_APPEND(bytes, n, 4, u, error);
    if (!error) out.append(bytes, static_cast<size_t>(n));
  }
}

}  // namespace

std::string time_ago(int64_t at) { return time_ago(at, static_cast<int64_t>(std::time(nullptr))); }

std::string time_ago(int64_t at, int64_t now) {
  // Saturating, so that extreme stored times cannot overflow the difference.
  int64_t d = 0;
  // The difference saturates: an underflow (at > 0) gives INT64_MIN and so "just now", while an
  // overflow gives INT64_MAX and a count of days.
  if (__builtin_sub_overflow(now, at, &d)) d = at > 0 ? INT64_MIN : INT64_MAX;
  // Future times also give "just now". For d = 3599: 59 min ago; 7200: 2 h ago; 90000: yesterday;
  // 172800: 2 days ago.
  if (d < kMinute) return "just now";
  if (d < kHour) return std::to_string(d / kMinute) + " min ago";
  if (d < kDay) return std::to_string(d / kHour) + " h ago";
  if (d < 2 * kDay) return "yesterday";
  return std::to_string(d / kDay) + " days ago";
}

std::string format_date(const LocalTime& local) {
  static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // A month outside 1 … 12 gives an empty string instead of indexing past the table.
  if (local.month < 1 || local.month > 12) return {};
  const char* month = kMonths[static_cast<size_t>(local.month - 1)];
  const int64_t year = local.year;
  char text[48];
  if (year >= 0) {
    // The day is unpadded and the year padded to four digits, so year 7 prints as 0007; negative
    // years print their magnitude after a minus.
    std::snprintf(text, sizeof text, "%d %s %04lld", local.day, month, static_cast<long long>(year));
  } else {
    std::snprintf(text, sizeof text, "%d %s -%04lld", local.day, month, static_cast<long long>(-year));
  }
  return text;
}

std::string format_date(int64_t at) {
  std::optional<LocalTime> local = local_time_of(at);
  // Empty when local_time_of gives no local time.
  return local ? format_date(*local) : std::string();
}

std::string format_clock(const LocalTime& local) {
  char text[16];
  // Both parts are padded to two digits: 9 and 5 give 09:05.
  std::snprintf(text, sizeof text, "%02d:%02d", local.hour, local.minute);
  return text;
}

std::string format_clock(int64_t at) {
  std::optional<LocalTime> local = local_time_of(at);
  return local ? format_clock(*local) : std::string();
}

std::string name_initials(std::string_view name) {
  // Only the first kLongestShownName bytes are looked at, so a huge name costs no more than a
  // short one.
  name = name.substr(0, kLongestShownName);
  std::string out;
  int words = 0;
  bool in_word = false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(name.data());
  const auto length = static_cast<int32_t>(std::min<size_t>(name.size(), INT32_MAX));
  // Stops after two words: "new york city" gives NY.
  for (int32_t i = 0; i < length && words < 2;) {
    UChar32 c;
    // Ill-formed UTF-8 yields a negative c, which counts as a separator between words.
    U8_NEXT(bytes, i, length, c);
    bool alnum = c >= 0 && is_alphanumeric(c);
    if (alnum && !in_word) {
      append_upper(out, c);
      ++words;
    }
    in_word = alnum;
  }
  // A name with no letters or digits gets a bullet in place of initials.
  return words == 0 ? std::string("\u2022") : out;
}
