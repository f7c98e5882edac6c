/*
 * Click-sensing rectangles built on ImGui's item calls, plus the hover text and outline drawn from
 * their Response. click_area reserves layout space at the cursor and passes the rectangle to
 * click_area_over, which registers it and fills the flags that paint_state_outline reads.
 */
#include "ui/widgets/interaction.hpp"

#include <imgui_internal.h>

#include "ui/widgets/palette.hpp"

Response click_area_over(ImGuiID id, ImVec2 min, ImVec2 max) {
  Response response;
  response.min = min;
  response.max = max;
  ImRect rect(min, max);
  // A clipped item is not registered, so the Response keeps its bounds but every flag stays false.
  if (!ImGui::ItemAdd(rect, id)) return response;
  response.clicked = ImGui::ButtonBehavior(rect, id, &response.hovered, &response.held);
  if (response.hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  return response;
}

Response click_area(ImGuiID id, ImVec2 size) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  ImVec2 min = window->DC.CursorPos;
  ImVec2 max(min.x + size.x, min.y + size.y);
  ImGui::ItemSize(size);
  return click_area_over(id, min, max);
}

void hover_text(std::string_view text) {
  if (!ImGui::IsItemHovered()) return;
  ImGui::BeginTooltip();
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kHoverTextWidth);
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopTextWrapPos();
  ImGui::EndTooltip();
}

void paint_state_outline(ImDrawList& painter, const Response& response, float rounding) {
  // Held is tested first because a pressed widget is normally hovered too, so the pressed colour
  // wins.
  if (response.held) {
    painter.AddRect(response.min, response.max, palette::button, rounding, 0, 1.0f);
  } else if (response.hovered) {
    painter.AddRect(response.min, response.max, palette::hover_stroke, rounding, 0, 1.0f);
  }
}
