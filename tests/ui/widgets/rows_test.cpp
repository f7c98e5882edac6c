#include "ui/widgets/rows.hpp"

#include <gtest/gtest.h>

// A wide row keeps its columns; a row too narrow for a name of 150 px narrows its number and logo
// columns and leaves the star's room free while the star is not shown.
TEST(ItemRowColumns, WideRowsKeepTheirColumnsNarrowOnesKeepTheNameReadable) {
  struct Case {
    float width;
    bool star;
    float number_right, logo_left, logo_width, name_left, name_width;
  };
  const Case cases[] = {
      {800, false, 40, 52, 70, 136, 614},
      {800, true, 40, 52, 70, 136, 614},
      {336, true, 40, 52, 70, 136, 150},  // the narrowest standard row
      {335, false, 30, 34, 40, 82, 243},
      {268, false, 30, 34, 40, 82, 176},  // the list at the window's smallest size
      {268, true, 30, 34, 40, 82, 148},
  };
  for (const Case& c : cases) {
    const ItemRowColumns columns = item_row_columns(c.width, c.star);
    EXPECT_FLOAT_EQ(columns.number_right, c.number_right) << c.width;
    EXPECT_FLOAT_EQ(columns.logo_left, c.logo_left) << c.width;
    EXPECT_FLOAT_EQ(columns.logo_width, c.logo_width) << c.width;
    EXPECT_FLOAT_EQ(columns.name_left, c.name_left) << c.width;
    EXPECT_FLOAT_EQ(columns.name_width, c.name_width) << c.width << (c.star ? " with the star" : "");
  }
}
