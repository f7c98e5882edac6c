/*
 * Checks how sections are ordered. top_rated_row picks at most 18 positions by rating, and
 * sort_categories_by_count orders a section's group and count pairs.
 */
#include "app/lists/list_order.hpp"

#include <gtest/gtest.h>

#include "support/app_harness.hpp"

namespace {

// Builds movies named m0, m1, and so on, each carrying the given rating text.
std::vector<Item> rated(const std::vector<std::string>& ratings) {
  std::vector<Item> items;
  for (size_t i = 0; i < ratings.size(); ++i)
    items.push_back(make_item(Kind::Movie, "m" + std::to_string(i), "", ratings[i]));
  return items;
}

}  // namespace

TEST(TopRated, TwentyFiveRatedGiveTheEighteenHighestWithTiesInCatalogueOrder) {
  std::vector<std::string> ratings;
  for (int i = 0; i < 25; ++i) ratings.push_back(std::to_string(i % 10 + 1));  // 1..10, 1..10, 1..5
  Positions row = top_rated_row(rated(ratings));
  ASSERT_EQ(row.size(), 18u);
  // Rating 10 is at positions 9 and 19, 9 at 8 and 18, and so on down to 4 at 3, 13 and 23, then 3
  // at 2 and 12. Ties keep catalogue order, and the cap of 18 drops 22 and everything rated lower.
  const Positions expected{9, 19, 8, 18, 7, 17, 6, 16, 5, 15, 4, 14, 24, 3, 13, 23, 2, 12};
  EXPECT_EQ(row, expected);
}

TEST(TopRated, NoPositiveRatingGivesTheFirstEighteen) {
  std::vector<std::string> ratings(25, "");
  // "0", "-1" and "8,5" count as unrated, so with no positive rating the row falls back to
  // catalogue order.
  ratings[3] = "0";
  ratings[4] = "-1";
  ratings[5] = "8,5";
  Positions row = top_rated_row(rated(ratings));
  ASSERT_EQ(row.size(), 18u);
  for (size_t i = 0; i < 18; ++i) EXPECT_EQ(row[i], i);
}

TEST(TopRated, SmallAndSingleRatedSections) {
  EXPECT_EQ(top_rated_row(rated({"", "", "", "", ""})), (Positions{0, 1, 2, 3, 4}));
  EXPECT_EQ(top_rated_row(rated({"3", "9", " 9.0 ", "9", "1"})), (Positions{1, 2, 3, 0, 4}));
  // When at least one item is rated, only the rated items are listed; the fallback to the first
  // items applies only when none is.
  EXPECT_EQ(top_rated_row(rated({"", "", "6", ""})), (Positions{2}));
  EXPECT_TRUE(top_rated_row({}).empty());
}

TEST(CategoryOrder, HighestCountFirstStableAndOnlyAsManyPairsAsCounts) {
  Section section;
  section.groups = {"News", "Sport", "Kids", "Music"};
  // There are four groups but only three counts, so Music gets no pair, and the equal counts keep
  // News ahead of Kids.
  section.counts = {5, 9, 5};
  auto pairs = category_pairs(section);
  ASSERT_EQ(pairs.size(), 3u);
  sort_categories_by_count(pairs);
  EXPECT_EQ(pairs[0].first, "Sport");
  EXPECT_EQ(pairs[1].first, "News");
  EXPECT_EQ(pairs[2].first, "Kids");
}
