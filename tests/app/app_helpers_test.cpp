/*
 * Checks that source_eq compares sources by kind and byte for byte, and that odd_points keeps
 * every second point.
 */
#include "app/app_helpers.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "support/temp_home.hpp"

// Equality folds nothing: a trailing slash, the case of a host, or the same path under another
// source kind all make sources differ.
TEST(SourceEq, SameVariantAndByteEqualTexts) {
  EXPECT_TRUE(source_eq(M3uUrlSource{"http://a.example/list.m3u"}, M3uUrlSource{"http://a.example/list.m3u"}));
  EXPECT_FALSE(source_eq(M3uUrlSource{"http://a.example/list.m3u"}, M3uUrlSource{"http://a.example/list.m3u/"}));
  EXPECT_FALSE(source_eq(M3uUrlSource{"http://a.example/list.m3u"}, M3uUrlSource{"http://A.example/list.m3u"}));
  EXPECT_FALSE(source_eq(M3uUrlSource{"/x.m3u"}, M3uFileSource{"/x.m3u"}));
  EXPECT_TRUE(source_eq(XtreamSource{"s", "u", "p"}, XtreamSource{"s", "u", "p"}));
  EXPECT_FALSE(source_eq(XtreamSource{"s", "u", "p"}, XtreamSource{"s", "u", "P"}));
  EXPECT_TRUE(source_eq(M3uFileSource{"/x.m3u"}, M3uFileSource{"/x.m3u"}));
}

TEST(OddPoints, InnerCornersOfAStar) {
  std::vector<ImVec2> points;
  for (int i = 0; i < 10; ++i) points.emplace_back(static_cast<float>(i), 0.0f);
  // From ten points at x 0 to 9, these arguments give the five at odd indices, x = 1 through 9.
  auto inner = odd_points(points, 0, 5);
  ASSERT_EQ(inner.size(), 5u);
  EXPECT_EQ(inner[0].x, 1.0f);
  EXPECT_EQ(inner[4].x, 9.0f);
}
