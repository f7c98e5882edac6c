#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>

#include "support/app_harness.hpp"
#include "ui/screens/home.hpp"

namespace {

TEST(HomeGreeting, ChangesAtFiveNoonAndSix) {
  const std::pair<int, const char*> cases[] = {
      {0, "Good evening"},         {4 * 3600 + 59 * 60 + 59, "Good evening"}, {5 * 3600, "Good morning"},
      {11 * 3600 + 3599, "Good morning"}, {12 * 3600, "Good afternoon"},      {17 * 3600 + 3599, "Good afternoon"},
      {18 * 3600, "Good evening"}, {86'399, "Good evening"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(greeting(seconds), text) << seconds;
}

TEST(HomeDateLine, WeekdayPaddedDayMonthAndPlaylist) {
  LocalTime monday{2026, 12, 7, 9, 30, 0, 1};
  EXPECT_EQ(home_date_line(monday, "Provider"), "Monday  7 December  \xC2\xB7  Provider");
  LocalTime saturday{2025, 3, 15, 9, 30, 0, 6};
  EXPECT_EQ(home_date_line(saturday, ""), "Saturday 15 March  \xC2\xB7  ");
}

TEST(HomeAccountNotice, DaysLeftTruncateTowardZeroWithoutOverflow) {
  setenv("TZ", "UTC", 1);
  tzset();
  const int64_t now = 1'700'000'000;  // 14 Nov 2023 22:13:20 UTC
  struct Case {
    int64_t expires;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {now - 30 * 3600, "Your subscription has ended."},
      {now - 3 * 3600, "Your subscription ends today."},
      {now, "Your subscription ends today."},
      {now + 86'399, "Your subscription ends today."},
      {now + 86'400, "Your subscription ends in 1 day  (15 Nov 2023)."},
      {now + 2 * 86'400, "Your subscription ends in 2 days  (16 Nov 2023)."},
      {now + 691'199, "Your subscription ends in 7 days  (22 Nov 2023)."},
      {now + 691'200, std::nullopt},
      {INT64_MAX, std::nullopt},
      {INT64_MIN, "Your subscription has ended."},
  };
  for (const Case& c : cases) EXPECT_EQ(account_notice_text(c.expires, now), c.text) << c.expires;
  EXPECT_EQ(account_notice_text(INT64_MIN, INT64_MAX), "Your subscription has ended.");
  EXPECT_EQ(account_notice_text(INT64_MAX, INT64_MIN), std::nullopt);
}

TEST(HomeSavedClick, LiveAndEpisodesPlayEverythingElseOpensDetails) {
  Item live = make_item(Kind::Live, "Channel");
  Item movie = make_item(Kind::Movie, "Film");
  movie.url = "http://tv.example/movie/1.mp4";
  Item series = make_item(Kind::Series, "Show");
  series.series_id = 5;
  Item episode = series;
  episode.url = "http://tv.example/series/9.mkv";
  EXPECT_EQ(saved_click(live), SavedClick::Play);
  EXPECT_EQ(saved_click(movie), SavedClick::Details);
  EXPECT_EQ(saved_click(series), SavedClick::Details);
  EXPECT_EQ(saved_click(episode), SavedClick::Play);
}

TEST(HomeTopRated, TitleFromTheFirstItemsRating) {
  const std::pair<const char*, const char*> cases[] = {
      {"7.5", "Top rated movies"}, {" 7.5 ", "Top rated movies"}, {"0", "Movies"},
      {"", "Movies"},              {"great", "Movies"},           {"nan", "Movies"},
  };
  for (const auto& [rating, title] : cases)
    EXPECT_EQ(top_rated_title(Kind::Movie, make_item(Kind::Movie, "A", "", rating)), title) << rating;
  EXPECT_EQ(top_rated_title(Kind::Series, make_item(Kind::Series, "B", "", "8")), "Top rated series");
  EXPECT_EQ(top_rated_title(Kind::Series, make_item(Kind::Series, "B", "", "")), "Series");
}

TEST(HomeCategories, ThirtyChipsByCountEqualCountsInCatalogueOrder) {
  Section live;
  for (int i = 0; i < 45; ++i) {
    live.groups.push_back("Group " + std::to_string(i));
    live.counts.push_back(i == 40 ? 100 : 5);
  }
  const std::vector<CategoryPair> chips = home_category_chips(live);
  ASSERT_EQ(chips.size(), 30u);
  EXPECT_EQ(chips[0], CategoryPair("Group 40", 100));
  EXPECT_EQ(chips[1].first, "Group 0");
  EXPECT_EQ(chips[29].first, "Group 28");
}

}  // namespace
