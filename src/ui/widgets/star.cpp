/*
 * Builds the ten points of a star and paints it either from convex pieces or as an outline.
 */
#include "ui/widgets/star.hpp"

#include <cmath>
#include <numbers>
#include <vector>

std::array<ImVec2, 10> star_points(ImVec2 centre, float radius) {
  std::array<ImVec2, 10> points;
  for (size_t i = 0; i < points.size(); ++i) {
    // Steps of 36° starting at −90°; with screen y pointing down, this puts point 0 straight above
    // the centre and goes clockwise.
    const double angle = static_cast<double>(i) * std::numbers::pi / 5 - std::numbers::pi / 2;
    const double distance = i % 2 == 0 ? radius : 0.45 * radius;
    points[i] = ImVec2(centre.x + static_cast<float>(std::cos(angle) * distance),
                       centre.y + static_cast<float>(std::sin(angle) * distance));
  }
  return points;
}

std::vector<ImVec2> odd_points(const std::vector<ImVec2>& points, size_t a, size_t b) {
  std::vector<ImVec2> out;
  for (size_t i = a; i < b; ++i) out.push_back(points[2 * i + 1]);
  return out;
}

void paint_star(ImDrawList& painter, ImVec2 centre, float radius, bool filled, ImU32 colour) {
  const std::array<ImVec2, 10> points = star_points(centre, radius);
  if (!filled) {
    painter.AddPolyline(points.data(), static_cast<int>(points.size()), colour, ImDrawFlags_Closed, 1.4f);
    return;
  }
  // The odd points are the five inner corners, which form a convex pentagon.
  const std::vector<ImVec2> pentagon = odd_points(std::vector<ImVec2>(points.begin(), points.end()), 0, 5);
  painter.AddConvexPolyFilled(pentagon.data(), static_cast<int>(pentagon.size()), colour);
  for (size_t tip = 0; tip < 5; ++tip) {
    // Each tip's triangle joins the tip to the inner corners on either side; for tip 0 the earlier
    // corner wraps round to point 9.
    const ImVec2 before = points[tip == 0 ? 9 : 2 * tip - 1];
    painter.AddTriangleFilled(before, points[2 * tip], points[2 * tip + 1], colour);
  }
}
