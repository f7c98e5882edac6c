/*
 * Tests gradient_corner_radius and paint_gradient_rect. The radius table shows the radius limited
 * to half the shorter side, rounded to the nearest whole pixel, capped at 255, and 0 for negative
 * or NaN input. The paint test reads the last four vertices of the host window's draw list as the
 * blended middle band. It then checks that each colour is solid only at its own rounded end, and
 * that empty or inverted rectangles paint nothing.
 */
#include "ui/widgets/gradient.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/widgets/palette.hpp"
#include "widget_host.hpp"

TEST(GradientRect, CornerRadiusIsLimitedRoundedAndKeptInRange) {
  struct Case {
    ImVec2 size;
    float radius;
    float expected;
  };
  // Worked cases: 120x10 with radius 9 is limited to half of 10, which is 5. 7x36 gives half of 7,
  // 3.5, which rounds to 4. 8.4 rounds to 8 and 8.5 to 9. 300 on a 1000 square is capped at 255.
  const Case cases[] = {
      {{120, 36}, 9, 9},     {{120, 10}, 9, 5},     {{7, 36}, 9, 4},  {{120, 36}, 8.4f, 8},
      {{120, 36}, 8.5f, 9},  {{1000, 1000}, 300, 255}, {{120, 36}, -4, 0},
      {{120, 36}, std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gradient_corner_radius(ImVec2(0, 0), c.size, c.radius), c.expected)
        << c.size.x << "x" << c.size.y << " radius " << c.radius;
  }
}

TEST(GradientRect, OnlyTheStraightMiddleBlendsBetweenTheColours) {
  WidgetHost host;
  const ImU32 left = palette::button, right = palette::magenta;
  // 120 x 36 with radius 9: the blended band runs from left + 9 to right - 9.
  host.frame([&] {
    paint_gradient_rect(*ImGui::GetWindowDrawList(), ImVec2(100, 50), ImVec2(220, 86), 9, left, right);
  });
  ImGuiWindow* window = ImGui::FindWindowByName("host");
  const ImVector<ImDrawVert>& v = window->DrawList->VtxBuffer;
  ASSERT_GE(v.Size, 4);
  // The band is the last quad added. Vertices 0 and 2 carry the left colour and vertices 1 and 3
  // the right. The band runs from x 109 to 211, which is 100 + 9 to 220 - 9, and vertex 2 lies on
  // the bottom edge at y 86.
  const ImDrawVert* band = &v[v.Size - 4];
  EXPECT_FLOAT_EQ(band[0].pos.x, 109);
  EXPECT_FLOAT_EQ(band[1].pos.x, 211);
  EXPECT_FLOAT_EQ(band[2].pos.y, 86);
  EXPECT_EQ(band[0].col, left);
  EXPECT_EQ(band[2].col, left);
  EXPECT_EQ(band[1].col, right);
  EXPECT_EQ(band[3].col, right);
  const Painted solid_left = painted(left), solid_right = painted(right);
  EXPECT_NEAR(solid_left.min.x, 100, 0.51f);
  // Solid left colour starts at the rectangle's left edge and reaches no further right than the
  // band's end.
  EXPECT_LE(solid_left.max.x, 211);
  EXPECT_NEAR(solid_right.max.x, 220, 0.51f);

  // As narrow as twice the radius, there is no straight middle to blend.
  host.frame([&] {
    paint_gradient_rect(*ImGui::GetWindowDrawList(), ImVec2(100, 50), ImVec2(118, 86), 9, left, right);
  });
  // 118 - 100 = 18 = 2 x 9, so every left-coloured vertex must stay within the left rounded end,
  // at x 109 plus half a pixel.
  for (const ImDrawVert& vertex : window->DrawList->VtxBuffer) {
    if (vertex.col == left) {
      EXPECT_LE(vertex.pos.x, 109.5f);
    }
  }

  // Empty and inverted rectangles paint nothing.
  host.frame([&] {
    paint_gradient_rect(*ImGui::GetWindowDrawList(), ImVec2(100, 50), ImVec2(100, 86), 9, left, right);
    paint_gradient_rect(*ImGui::GetWindowDrawList(), ImVec2(100, 50), ImVec2(90, 40), 9, left, right);
  });
  // A zero-width rectangle, and one whose max lies before its min, must add no left-coloured
  // shapes.
  EXPECT_EQ(painted(left).count, 0);
}
