/*
 * Checks local_time_of, which turns seconds since the epoch into calendar fields in the zone named
 * by TZ. Zone sets TZ through ScopedEnv and calls tzset both when it is made and after it releases
 * the variable. Each case therefore converts in its own zone, and later tests do not inherit it.
 */
#include "platform/local_time.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "support/stub_program.hpp"

namespace {

// TZ is read again at once, so that the conversion follows the zone the test sets.
struct Zone {
  std::optional<ScopedEnv> tz;
  explicit Zone(const char* rule) {
    tz.emplace("TZ", std::string(rule));
    tzset();
  }
  ~Zone() {
    tz.reset();
    tzset();
  }
  Zone(const Zone&) = delete;
  Zone& operator=(const Zone&) = delete;
};

}  // namespace

TEST(LocalTime, FollowsTheZoneTheEnvironmentSets) {
  struct Case {
    const char* zone;
    int64_t at;
    LocalTime expected;
  };
  // 2024-03-31 00:30 UTC is a Sunday; central Europe moves its clocks at 01:00 UTC that day.
  const std::vector<Case> cases = {
      {"UTC0", 1711845000, {2024, 3, 31, 0, 30, 0, 0}},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1711845000, {2024, 3, 31, 1, 30, 0, 0}},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1711845000 + 3600, {2024, 3, 31, 3, 30, 0, 0}},
      {"EST5", 1711845000, {2024, 3, 30, 19, 30, 0, 6}},
      {"UTC0", 0, {1970, 1, 1, 0, 0, 0, 4}},
      {"UTC0", -1, {1969, 12, 31, 23, 59, 59, 3}},
  };
  // Weekdays count from Sunday as 0: 1970-01-01, a Thursday, expects 4, and one second earlier, a
  // Wednesday, expects 3.
  for (const Case& c : cases) {
    Zone zone(c.zone);
    std::optional<LocalTime> local = local_time_of(c.at);
    ASSERT_TRUE(local) << c.zone << " " << c.at;
    EXPECT_EQ(local->year, c.expected.year);
    EXPECT_EQ(local->month, c.expected.month);
    EXPECT_EQ(local->day, c.expected.day);
    EXPECT_EQ(local->hour, c.expected.hour) << c.zone << " " << c.at;
    EXPECT_EQ(local->minute, c.expected.minute);
    EXPECT_EQ(local->second, c.expected.second);
    EXPECT_EQ(local->weekday, c.expected.weekday);
  }
}

TEST(LocalTime, NoReadingFarBeyondTheCalendar) {
  Zone zone("UTC0");
  // The two extremes of int64_t lie far beyond any calendar year and give no value, while the last
  // second of year 9999 still converts.
  EXPECT_FALSE(local_time_of(INT64_MAX));
  EXPECT_FALSE(local_time_of(INT64_MIN));
  EXPECT_TRUE(local_time_of(253402300799));  // 9999-12-31 23:59:59
}
