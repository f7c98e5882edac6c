/*
 * Lays out rows from the right. row_width sums item widths and the spacing between them,
 * align_right moves the cursor by the free width, and within_width narrows the usable width around
 * a body.
 */
#include "ui/widgets/row_layout.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

float row_width(std::initializer_list<float> widths) {
  float total = 0;
  for (float width : widths) total += width;
  // Three 80 px items with 8 px spacing give 240 + 2 × 8 = 256.
  const float gaps = widths.size() > 1 ? static_cast<float>(widths.size() - 1) : 0.0f;
  return total + gaps * ImGui::GetStyle().ItemSpacing.x;
}

void align_right(float width) {
  const float free = ImGui::GetContentRegionAvail().x - width;
  if (free > 0) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + free);
}

void within_width(float width, const std::function<void()>& body) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  const float saved_work_max = window->WorkRect.Max.x;
  const float saved_content_max = window->ContentRegionRect.Max.x;
  const float limit = window->DC.CursorPos.x + width;
  // Both rects are lowered, since widgets size from either. They are restored only after EndGroup,
  // so the group's size is measured within the limit.
  window->WorkRect.Max.x = std::min(saved_work_max, limit);
  window->ContentRegionRect.Max.x = std::min(saved_content_max, limit);
  ImGui::BeginGroup();
  body();
  ImGui::EndGroup();
  window->WorkRect.Max.x = saved_work_max;
  window->ContentRegionRect.Max.x = saved_content_max;
}
