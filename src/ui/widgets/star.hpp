#pragma once
// The five-pointed favourite star of channel rows and poster cards.
#include <imgui.h>

#include <array>

// Ten points from the top tip clockwise: tips (even) at `radius`, inner corners (odd) at 0.45 × radius.
std::array<ImVec2, 10> star_points(ImVec2 centre, float radius);

// Filled: the inner pentagon and the five tip triangles (the star itself is not convex). Otherwise a
// closed 1.4 px outline.
void paint_star(ImDrawList& painter, ImVec2 centre, float radius, bool filled, ImU32 colour);
