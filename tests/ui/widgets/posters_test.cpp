#include "ui/widgets/posters.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/widgets/star.hpp"

TEST(Placeholder, ColourFollowsTheLowBitsOfTheTitlesHash) {
  struct Case {
    const char* title;
    size_t index;
    ImU32 colour;
  };
  const Case cases[] = {
      {"", 5, IM_COL32(0x62, 0x28, 0x78, 255)},   // FNV-1a offset basis ends in 101
      {"a", 4, IM_COL32(0x3c, 0x46, 0x96, 255)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(placeholder_index(c.title), c.index) << c.title;
    EXPECT_EQ(placeholder_colour(c.title), c.colour) << c.title;
  }
  // Every title lands on one of the eight, and the same title always on the same one.
  EXPECT_LT(placeholder_index("BBC One HD"), 8u);
  EXPECT_EQ(placeholder_index("BBC One HD"), placeholder_index(std::string("BBC One HD")));
}

TEST(Placeholder, InitialsScaleWithTheHeightWithinTheirLimits) {
  EXPECT_FLOAT_EQ(initials_size(20), 11);
  EXPECT_FLOAT_EQ(initials_size(100), 32);
  EXPECT_FLOAT_EQ(initials_size(200), 42);
}

TEST(PosterPicture, CoverCropsTheMiddleBandOfTheLongerSide) {
  const UvRange square_in_poster = cover_uv(ImVec2(200, 300), ImVec2(500, 500));
  EXPECT_NEAR(square_in_poster.uv0.x, 1.0 / 6, 1e-6);
  EXPECT_NEAR(square_in_poster.uv1.x, 5.0 / 6, 1e-6);
  EXPECT_FLOAT_EQ(square_in_poster.uv0.y, 0);
  EXPECT_FLOAT_EQ(square_in_poster.uv1.y, 1);

  const UvRange tall_in_wide = cover_uv(ImVec2(400, 100), ImVec2(100, 100));
  EXPECT_FLOAT_EQ(tall_in_wide.uv0.x, 0);
  EXPECT_FLOAT_EQ(tall_in_wide.uv1.x, 1);
  EXPECT_NEAR(tall_in_wide.uv0.y, 0.375, 1e-6);
  EXPECT_NEAR(tall_in_wide.uv1.y, 0.625, 1e-6);

  const UvRange same_shape = cover_uv(ImVec2(200, 300), ImVec2(400, 600));
  EXPECT_FLOAT_EQ(same_shape.uv0.x, 0);
  EXPECT_FLOAT_EQ(same_shape.uv1.x, 1);
}

TEST(PosterPicture, ContainFitsALogoInsideTheMarginCentred) {
  // A 4:1 logo in the 70 × 40 logo box of a channel row: margin 4.8, drawn 60.4 × 15.1.
  const ScreenRect logo = contain_rect(ImVec2(52, 8), ImVec2(122, 48), ImVec2(400, 100));
  EXPECT_NEAR(logo.max.x - logo.min.x, 60.4, 1e-3);
  EXPECT_NEAR(logo.max.y - logo.min.y, 15.1, 1e-3);
  EXPECT_NEAR((logo.min.x + logo.max.x) / 2, 87, 1e-3);
  EXPECT_NEAR((logo.min.y + logo.max.y) / 2, 28, 1e-3);
  // A small box keeps a margin of at least 3.
  const ScreenRect tiny = contain_rect(ImVec2(0, 0), ImVec2(20, 20), ImVec2(10, 10));
  EXPECT_NEAR(tiny.min.x, 3, 1e-4);
  EXPECT_NEAR(tiny.max.x, 17, 1e-4);
}

TEST(Star, TipsAtTheRadiusInnerCornersAtFortyFivePercentFromTheTopClockwise) {
  const auto points = star_points(ImVec2(100, 100), 10);
  EXPECT_NEAR(points[0].x, 100, 1e-4);
  EXPECT_NEAR(points[0].y, 90, 1e-4);  // straight up
  for (size_t i = 0; i < points.size(); ++i) {
    const double distance = std::hypot(points[i].x - 100, points[i].y - 100);
    EXPECT_NEAR(distance, i % 2 == 0 ? 10 : 4.5, 1e-4) << i;
  }
  EXPECT_GT(points[2].x, 100);  // the second tip lies to the right: clockwise on screen
}
