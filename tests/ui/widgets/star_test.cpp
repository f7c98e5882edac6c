/*
 * Ten points whose x is their index go to odd_points, and the five at odd positions, 1 through 9,
 * come back.
 */
#include "ui/widgets/star.hpp"

#include <gtest/gtest.h>

#include <vector>

TEST(OddPoints, InnerCornersOfAStar) {
  std::vector<ImVec2> points;
  for (int i = 0; i < 10; ++i) points.emplace_back(static_cast<float>(i), 0.0f);
  auto inner = odd_points(points, 0, 5);
  ASSERT_EQ(inner.size(), 5u);
  EXPECT_EQ(inner[0].x, 1.0f);
  EXPECT_EQ(inner[4].x, 9.0f);
}
