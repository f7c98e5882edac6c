#include "app/app_helpers.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

TEST(FormatI64, PlainDecimal) {
  EXPECT_EQ(format_i64(0), "0");
  EXPECT_EQ(format_i64(-1), "-1");
  EXPECT_EQ(format_i64(1234567), "1234567");
  EXPECT_EQ(format_i64(INT64_MIN), "-9223372036854775808");
}
