#pragma once
// The five-pointed favourite star of channel rows and poster cards.
#include <imgui.h>

#include <array>
#include <cstddef>
#include <vector>

// Ten points from the top tip clockwise: tips (even) at `radius`, inner corners (odd) at 0.45 × radius.
std::array<ImVec2, 10> star_points(ImVec2 centre, float radius);

// The points at positions 2i+1 for i in [a, b): the inner corners of a star; the caller guarantees
// 2b <= points.size().
std::vector<ImVec2> odd_points(const std::vector<ImVec2>& points, size_t a, size_t b);

// Filled: the inner pentagon and the five tip triangles (the star itself is not convex). Otherwise a
// closed 1.4 px outline.
void paint_star(ImDrawList& painter, ImVec2 centre, float radius, bool filled, ImU32 colour);
