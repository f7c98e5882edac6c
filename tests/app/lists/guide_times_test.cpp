#include "app/lists/guide_times.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int64_t kEight = 1'700'006'400;  // a programme from kEight to kEight + 3600
constexpr int64_t kLow = std::numeric_limits<int64_t>::min();
constexpr int64_t kHigh = std::numeric_limits<int64_t>::max();

}  // namespace

TEST(GuideTimes, ProgressAndMinutesLeftOfAnHourLongProgramme) {
  struct Case {
    int64_t start, stop, now;
    double fraction;
    int64_t minutes;
  };
  const Case cases[] = {
      {kEight, kEight + 3600, kEight + 900, 0.25, 45},       // 20:15 of 20:00–21:00
      {kEight, kEight + 3600, kEight + 3570, 3570 / 3600.0, 1},  // 20:59:30
      {kEight, kEight + 3600, kEight + 3480, 3480 / 3600.0, 2},  // 20:58: two whole minutes
      {kEight, kEight + 3600, kEight + 3510, 3510 / 3600.0, 1},  // 20:58:30: one and a half
      {kEight, kEight + 3600, kEight, 0.0, 60},
      {kEight, kEight + 3600, kEight - 60, 0.0, 61},          // not started: no bar below 0
      {kEight, kEight + 3600, kEight + 7200, 1.0, 1},         // ended while cached: full bar, 1 min
      {kEight, kEight, kEight, 0.0, 1},                       // stop = start counts as one second
      {kEight, kEight, kEight + 1, 1.0, 1},
      {kEight, kEight + 1, kEight + 1, 1.0, 1},               // under 2 s counts as one second
      {kEight, kEight - 500, kEight + 1, 1.0, 1},             // stop before start
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(guide_fraction(c.start, c.stop, c.now), c.fraction) << c.now - c.start;
    EXPECT_EQ(guide_minutes_left(c.stop, c.now), c.minutes) << c.now - c.start;
  }
}

TEST(GuideTimes, ExtremeProviderTimesNeitherOverflowNorLeaveTheRange) {
  EXPECT_DOUBLE_EQ(guide_fraction(kLow, kHigh, 0), 0.5);
  EXPECT_DOUBLE_EQ(guide_fraction(kLow, kHigh, kHigh), 1.0);
  EXPECT_DOUBLE_EQ(guide_fraction(kLow, kHigh, kLow), 0.0);
  EXPECT_DOUBLE_EQ(guide_fraction(kHigh, kLow, kHigh), 0.0);
  EXPECT_DOUBLE_EQ(guide_fraction(kLow, kLow, kHigh), 1.0);
  EXPECT_DOUBLE_EQ(guide_fraction(kHigh, kHigh, kLow), 0.0);
  // (2^64 − 1) / 60 whole minutes: beyond any signed difference of two 64-bit values, still exact.
  EXPECT_EQ(guide_minutes_left(kHigh, kLow), static_cast<int64_t>(18446744073709551615ull / 60));
  EXPECT_EQ(guide_minutes_left(kLow, kHigh), 1);
  EXPECT_EQ(guide_minutes_left(kHigh, 0), kHigh / 60);
}

TEST(GuideTimes, TheAiringProgrammeCoversTheMomentWithItsStartButNotItsStop) {
  const std::vector<GuideEntry> entries = {
      {"News", "", kEight, kEight + 1800},
      {"Film", "", kEight + 1800, kEight + 5400},
  };
  EXPECT_EQ(airing_entry(entries, kEight - 1), nullptr);
  EXPECT_EQ(airing_entry(entries, kEight)->title, "News");
  EXPECT_EQ(airing_entry(entries, kEight + 1799)->title, "News");
  EXPECT_EQ(airing_entry(entries, kEight + 1800)->title, "Film");
  EXPECT_EQ(airing_entry(entries, kEight + 5400), nullptr);
  EXPECT_EQ(airing_entry({}, kEight), nullptr);
}
