#include "ui/widgets/virtual_rows.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>

RowRange visible_rows(float top, float bottom, float pitch, size_t count) {
  if (count == 0 || !(pitch > 0)) return {};
  // The view is kept within the list's height first, so no offset overflows a row number.
  const double n = static_cast<double>(count);
  const double height = std::max(0.0, static_cast<double>(bottom) - static_cast<double>(top));
  const double view_top = std::clamp(static_cast<double>(top), 0.0, n * pitch);
  double first = std::floor(view_top / pitch);
  double end = std::ceil((view_top + height) / pitch) + 1;
  if (end > n) {
    first -= end - n;
    end = n;
  }
  first = std::clamp(first, 0.0, end);
  return {static_cast<size_t>(first), static_cast<size_t>(end)};
}

float rows_height(size_t count, float height, float spacing) {
  if (count == 0) return 0;
  return std::max(0.0f, static_cast<float>(count) * (height + spacing) - spacing);
}

void show_visible_rows(size_t count, float height, float spacing, const std::function<void(size_t)>& row) {
  const float pitch = height + spacing;
  const float origin = ImGui::GetCursorPosY();  // the list's top in the area's content coordinates
  const float top = ImGui::GetScrollY() - origin;
  const float bottom = top + ImGui::GetWindowHeight();
  const RowRange range = visible_rows(top, bottom, pitch, count);
  const float x = ImGui::GetCursorPosX();
  for (size_t i = range.first; i < range.end; ++i) {
    ImGui::SetCursorPos(ImVec2(x, origin + static_cast<float>(i) * pitch));
    ImGui::PushID(static_cast<int>(i));
    row(i);
    ImGui::PopID();
  }
  // The whole list's height, so the scroll range is right whatever was drawn.
  ImGui::SetCursorPos(ImVec2(x, origin + rows_height(count, height, spacing)));
}
