/*
 * Centres content in the available width by moving ImGui's cursor right before it lays out.
 * centred_area combines that shift with within_width so its body lays out in a narrower centred
 * column.
 */
#include "ui/widgets/centred.hpp"

#include <imgui_internal.h>

#include <algorithm>

#include "ui/widgets/row_layout.hpp"

void centre_next(float width) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  const float available = ImGui::GetContentRegionAvail().x;
  // The shift is half the leftover width, floored at 0: 400 available and 300 wide moves the
  // cursor 50 px.
  window->DC.CursorPos.x += std::max(0.0f, (available - width) / 2.0f);
}

float centred_area(float width, const std::function<void()>& body) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (window->SkipItems) return 0;
  width = std::min(width, std::max(0.0f, ImGui::GetContentRegionAvail().x));
  centre_next(width);
  const float top = window->DC.CursorPos.y;
  within_width(width, body);
  // The height runs from the area's top to the bottom of the last item within_width laid out.
  return ImGui::GetItemRectMax().y - top;
}
