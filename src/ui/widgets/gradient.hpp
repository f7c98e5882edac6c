#pragma once
// A rounded rectangle whose colour blends from left to right (the brand tile, primary buttons, the
// seek bar).
#include <imgui.h>

// The corner radius the gradient paints with: `radius` limited to half the height and half the width,
// rounded to a whole number within 0 to 255.
float gradient_corner_radius(ImVec2 min, ImVec2 max, float radius);

// Paints the left half in `left` and the right half in `right`, both rounded, then blends the straight
// middle band from `left` to `right`, so only the rounded ends stay solid.
void paint_gradient_rect(ImDrawList& painter, ImVec2 min, ImVec2 max, float radius, ImU32 left, ImU32 right);
