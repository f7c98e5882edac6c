#include "ui/widgets/centred.hpp"

#include <imgui_internal.h>

#include <algorithm>

void centre_next(float width) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  const float available = ImGui::GetContentRegionAvail().x;
  window->DC.CursorPos.x += std::max(0.0f, (available - width) / 2.0f);
}

float centred_area(float width, const std::function<void()>& body) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (window->SkipItems) return 0;
  width = std::min(width, std::max(0.0f, ImGui::GetContentRegionAvail().x));
  centre_next(width);
  const float left = window->DC.CursorPos.x;
  const float top = window->DC.CursorPos.y;
  const float saved_work_max = window->WorkRect.Max.x;
  const float saved_content_max = window->ContentRegionRect.Max.x;
  window->WorkRect.Max.x = left + width;
  window->ContentRegionRect.Max.x = left + width;
  ImGui::BeginGroup();
  body();
  ImGui::EndGroup();
  window->WorkRect.Max.x = saved_work_max;
  window->ContentRegionRect.Max.x = saved_content_max;
  return ImGui::GetItemRectMax().y - top;
}
