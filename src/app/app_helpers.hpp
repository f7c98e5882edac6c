#pragma once
// Small helpers of the application core: source equality and the star's inner corners.
#include <imgui.h>

#include <cstdint>
#include <string>
#include <vector>

#include "store/model.hpp"

// Same variant and byte-equal texts; no trimming, no case folding.
bool source_eq(const Source& a, const Source& b);

// The points at positions 2i+1 for i in [a, b); the caller guarantees 2b <= points.size().
std::vector<ImVec2> odd_points(const std::vector<ImVec2>& points, size_t a, size_t b);
