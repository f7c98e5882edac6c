/*
 * Checks the helpers that turn timestamps and names into shown text: relative ages, local dates
 * and clock times, initials, and shortened names. The date and clock tests pin the process's time
 * zone with ZoneGuard, so their expected local values do not depend on the machine. ZoneGuard sets
 * TZ and calls tzset when built. When destroyed, it puts the earlier value back, or removes TZ,
 * and calls tzset again.
 */
#include "ui/widgets/text_format.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Sets the process's time zone for one test and restores the previous one afterwards.
class ZoneGuard {
 public:
  explicit ZoneGuard(const char* zone) {
    // The old value is copied before setenv, because a pointer returned by getenv may not stay
    // valid once the environment changes.
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneGuard() {
    // An empty saved value stands for TZ being unset or empty before; both cases end with TZ
    // removed.
    if (saved_.empty()) {
      unsetenv("TZ");
    } else {
      setenv("TZ", saved_.c_str(), 1);
    }
    tzset();
  }

 private:
  std::string saved_;
};

}  // namespace

TEST(TimeAgo, ExactBounds) {
  const int64_t now = 1'700'000'000;
  // Each age is in seconds before now. Minutes start at 60, hours at 3600, yesterday at 86400 and
  // days at 172800. A negative age, a time after now, reads as just now.
  const std::pair<int64_t, const char*> cases[] = {
      {-600, "just now"},  {0, "just now"},       {59, "just now"},       {60, "1 min ago"},
      {119, "1 min ago"},  {3599, "59 min ago"},  {3600, "1 h ago"},      {86399, "23 h ago"},
      {86400, "yesterday"}, {172799, "yesterday"}, {172800, "2 days ago"}, {864000, "10 days ago"}};
  for (const auto& [age, text] : cases) EXPECT_EQ(time_ago(now - age, now), text) << age;
}

TEST(TimeAgo, ReadsTheSystemClockAndSurvivesExtremes) {
  // The one-argument form takes now from the system clock; 7200 seconds back stays in the 2 h
  // range for another 3599 seconds.
  EXPECT_EQ(time_ago(static_cast<int64_t>(std::time(nullptr)) - 7200), "2 h ago");
  // The gap between INT64_MIN and INT64_MAX does not fit in int64_t. Even so, a time after now
  // reads just now, and a time before it gives INT64_MAX / 86400 days.
  EXPECT_EQ(time_ago(INT64_MAX, INT64_MIN), "just now");
  EXPECT_EQ(time_ago(INT64_MIN, INT64_MAX), std::to_string(INT64_MAX / 86400) + " days ago");
}

TEST(FormatDate, LocalDayMonthYear) {
  {
    ZoneGuard utc("UTC0");
    EXPECT_EQ(format_date(0), "1 Jan 1970");
    EXPECT_EQ(format_date(1735084800), "25 Dec 2024");  // 2024-12-25 00:00 UTC
    EXPECT_EQ(format_date(1741132800), "5 Mar 2025");
    // Times the local calendar conversion cannot represent give an empty string instead of a date.
    EXPECT_EQ(format_date(INT64_MAX), "");
    EXPECT_EQ(format_date(INT64_MIN), "");
  }
  {
    ZoneGuard east("CET-1");
    EXPECT_EQ(format_date(0), "1 Jan 1970");
  }
  {
    ZoneGuard west("EST5");
    // EST5 is five hours behind UTC, so the epoch falls at 19:00 on the last day of 1969.
    EXPECT_EQ(format_date(0), "31 Dec 1969");
  }
}

TEST(FormatClock, TwoDigitHoursAndMinutes) {
  ZoneGuard utc("UTC0");
  EXPECT_EQ(format_clock(7 * 3600 + 3 * 60), "07:03");
  EXPECT_EQ(format_clock(23 * 3600 + 59 * 60 + 59), "23:59");
  EXPECT_EQ(format_clock(INT64_MAX), "");
  // This guard is destroyed before the UTC one, so TZ goes back to UTC0 first and then to its
  // value from before the test.
  ZoneGuard west("EST5");
  EXPECT_EQ(format_clock(0), "19:00");
}

TEST(NameInitials, FirstTwoWordsUpperCased) {
  // The last three names have no word of letters or digits, and all give the same fallback mark.
  const std::pair<const char*, const char*> cases[] = {
      {"BBC One HD", "BO"},
      {"24 Kitchen", "2K"},
      {"the-movie", "TM"},
      {"Arte", "A"},
      {"a b c", "AB"},
      {"\xC3\xA9t\xC3\xA9 indien", "\xC3\x89I"},       // été indien gives ÉI
      {"\xC3\x9F" "ig world", "SSW"},                   // sharp s maps to SS
      {"\xC2\xB2nd \xC2\xBD", "\xC2\xB2\xC2\xBD"},     // superscript two and one half are numeric
      {"\xF0\x9F\x93\xBA  News!", "N"},                 // emoji separate words
      {"", "\xE2\x80\xA2"},
      {" - -- ", "\xE2\x80\xA2"},
      {"\xF0\x9F\x8E\xAC\xE2\xAD\x90", "\xE2\x80\xA2"},
  };
  for (const auto& [name, initials] : cases) {
    EXPECT_EQ(name_initials(name), initials) << name;
  }
  // A script without case keeps its characters: 中国 新闻 gives 中新.
  EXPECT_EQ(name_initials("\xE4\xB8\xAD\xE5\x9B\xBD \xE6\x96\xB0\xE9\x97\xBB"), "\xE4\xB8\xAD\xE6\x96\xB0");
  // Invalid UTF-8 separates words and never crashes.
  EXPECT_EQ(name_initials("\xFF" "ab\xFE" "cd"), "AC");
}

TEST(ShownName, LongNamesAreCutAtACharacterWithAnEllipsis) {
  const std::string ellipsis = "\xE2\x80\xA6";
  EXPECT_EQ(shown_name("Channel One"), "Channel One");
  EXPECT_EQ(shown_name(std::string(kLongestShownName, 'a')), std::string(kLongestShownName, 'a'));
  // A megabyte-long name is cut to exactly kLongestShownName bytes, with the ellipsis appended.
  EXPECT_EQ(shown_name(std::string(1 << 20, 'a')), std::string(kLongestShownName, 'a') + ellipsis);
  std::string cyrillic;  // two bytes each: the cut falls inside one and moves before it
  while (cyrillic.size() < kLongestShownName + 1) cyrillic = "x" + cyrillic + "\xD0\x96";
  const std::string shown = shown_name(cyrillic);
  EXPECT_LE(shown.size(), kLongestShownName + ellipsis.size());
  EXPECT_TRUE(shown.ends_with("\xD0\x96" + ellipsis)) << shown.substr(shown.size() - 8);
  EXPECT_EQ(name_initials(std::string(1 << 20, 'w') + " world"), "W");  // only the shown part is read
}
