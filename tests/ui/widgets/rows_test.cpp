#include "ui/widgets/rows.hpp"

#include <gtest/gtest.h>

#include <string>

// A wide row keeps its columns; a row too narrow for a name of 150 px narrows its number and logo
// columns and leaves the star's room free while the star is not shown. A list's number wider than the
// column widens it: a wide row moves its logo and name right, a narrow one narrows its logo first.
TEST(ItemRowColumns, WideRowsKeepTheirColumnsNarrowOnesKeepTheNameReadable) {
  struct Case {
    float width;
    bool star;
    float number_width;
    float number_right, logo_left, logo_width, name_left, name_width;
  };
  const Case cases[] = {
      {800, false, 0, 40, 52, 70, 136, 614},
      {800, true, 0, 40, 52, 70, 136, 614},
      {336, true, 0, 40, 52, 70, 136, 150},  // the narrowest standard row
      {335, false, 0, 30, 34, 40, 82, 243},
      {268, false, 0, 30, 34, 40, 82, 176},  // the list at the window's smallest size
      {268, true, 0, 30, 34, 40, 82, 148},
      {800, false, 36, 40, 52, 70, 136, 614},  // fits the usual column
      {800, false, 50, 54, 66, 70, 150, 600},
      {336, true, 50, 54, 58, 22, 88, 210},    // too narrow for a standard row with the wider column
      {268, true, 26, 30, 34, 40, 82, 148},
      {268, true, 40, 44, 48, 26, 82, 148},    // the logo gives the room
      {268, false, 50, 54, 58, 22, 88, 170},   // down to its narrowest, then the name moves
  };
  for (const Case& c : cases) {
    const ItemRowColumns columns = item_row_columns(c.width, c.star, c.number_width);
    SCOPED_TRACE(std::to_string(c.width) + (c.star ? " with the star, " : ", ") + std::to_string(c.number_width));
    EXPECT_FLOAT_EQ(columns.number_right, c.number_right);
    EXPECT_FLOAT_EQ(columns.logo_left, c.logo_left);
    EXPECT_FLOAT_EQ(columns.logo_width, c.logo_width);
    EXPECT_FLOAT_EQ(columns.name_left, c.name_left);
    EXPECT_FLOAT_EQ(columns.name_width, c.name_width);
  }
}
