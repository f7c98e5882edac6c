/*
 * Fakes a horizontal gradient on a rounded rectangle: two rounded solid halves give the corners,
 * then a band with coloured vertices covers the straight middle so the colours blend there.
 * gradient_corner_radius turns the requested radius into the rounding AddRectFilled is given.
 */
#include "ui/widgets/gradient.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

namespace {

float limited_radius(ImVec2 min, ImVec2 max, float radius) {
  // Capped at half of each side so opposite corners never overlap: a 40 × 20 rect asked for radius
  // 16 gets 10.
  return std::min({radius, (max.y - min.y) / 2.0f, (max.x - min.x) / 2.0f});
}

// Two triangles (left-top, right-top, left-bottom and right-top, left-bottom, right-bottom) whose
// vertices carry the colours, so the GPU blends them across.
void paint_blended_band(ImDrawList& painter, ImVec2 min, ImVec2 max, ImU32 left, ImU32 right) {
  const ImVec2 uv = painter._Data->TexUvWhitePixel;
  // Four vertices and six indices: two triangles sharing the top-right and bottom-left corners.
  painter.PrimReserve(6, 4);  // may start a new vertex block: read the index after it
  const auto base = static_cast<ImDrawIdx>(painter._VtxCurrentIdx);
  painter.PrimWriteVtx(ImVec2(min.x, min.y), uv, left);
  painter.PrimWriteVtx(ImVec2(max.x, min.y), uv, right);
  painter.PrimWriteVtx(ImVec2(min.x, max.y), uv, left);
  painter.PrimWriteVtx(ImVec2(max.x, max.y), uv, right);
  for (int i : {0, 1, 2, 1, 2, 3}) painter.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
}

}  // namespace

float gradient_corner_radius(ImVec2 min, ImVec2 max, float radius) {
  float r = std::round(limited_radius(min, max, radius));
  // A NaN from degenerate sizes becomes 0.
  return std::isnan(r) ? 0.0f : std::clamp(r, 0.0f, 255.0f);
}

void paint_gradient_rect(ImDrawList& painter, ImVec2 min, ImVec2 max, float radius, ImU32 left, ImU32 right) {
  // The negated comparisons also reject NaN coordinates; empty or inverted rects paint nothing.
  if (!(max.x > min.x) || !(max.y > min.y)) return;
  const float rounding = gradient_corner_radius(min, max, radius);
  const float middle = (min.x + max.x) / 2.0f;
  painter.AddRectFilled(min, ImVec2(middle, max.y), left, rounding);
  painter.AddRectFilled(ImVec2(middle, min.y), max, right, rounding);
  // Not rounded like the halves' rounding; the band is inset by it on both sides so the rounded
  // ends stay with the halves.
  const float r = std::max(0.0f, limited_radius(min, max, radius));
  // A band only when the rect is wider than its two corners: 100 wide with r 10 gives an 80 px
  // band; at 20 wide only the halves show.
  if (max.x - r > min.x + r) {
    paint_blended_band(painter, ImVec2(min.x + r, min.y), ImVec2(max.x - r, max.y), left, right);
  }
}
