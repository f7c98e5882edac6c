#include "ui/widgets/virtual_rows.hpp"

#include <gtest/gtest.h>

TEST(VisibleRows, OnlyTheRowsInViewWithOneSpareAtTheEndsOfTheList) {
  struct Case {
    float top, bottom;
    size_t count;
    RowRange rows;
  };
  const float pitch = 58;  // channel rows: 56 high, 2 apart
  const Case cases[] = {
      {0, 580, 100'000, {0, 11}},             // top of a long list: floor(0), ceil(10) + 1
      {29, 609, 100'000, {0, 12}},
      {58'000, 58'580, 100'000, {1000, 1011}},
      {5220, 5800, 100, {89, 100}},           // the bottom: end clamped to 100, first moved back by 1
      {5800, 6380, 100, {89, 100}},           // scrolled past the end: moved back by as much
      {0, 580, 3, {0, 3}},                    // shorter than the view: first stays at 0
      {0, 580, 0, {0, 0}},
      {-100, 480, 100, {0, 11}},              // a view above the list counts from the list's top
      {1e30f, 1e30f + 580, 100, {99, 100}},   // a nonsense offset draws the last row, not all of them
  };
  for (const Case& c : cases) {
    EXPECT_EQ(visible_rows(c.top, c.bottom, pitch, c.count), c.rows) << c.top << " " << c.count;
  }
}

TEST(VisibleRows, ListHeightCoversEveryRowWithoutTheLastGap) {
  EXPECT_FLOAT_EQ(rows_height(100'000, 56, 2), 100'000 * 58.0f - 2);
  EXPECT_FLOAT_EQ(rows_height(1, 34, 2), 34);
  EXPECT_FLOAT_EQ(rows_height(0, 34, 2), 0);
}
