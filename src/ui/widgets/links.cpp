/*
 * Draws a clickable line of text: click_area sizes and senses it, and the text and the hover
 * underline are painted over its rectangle.
 */
#include "ui/widgets/links.hpp"

#include <imgui_internal.h>

#include <limits>

#include "ui/widgets/palette.hpp"

Response link(std::string_view text, float size, ImU32 colour) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (window->SkipItems) return {};
  if (colour == 0) colour = palette::accent;
  ImFont* face = font(FontFamily::Proportional, size);
  const char* begin = text.data();
  const char* end = begin + text.size();
  ImVec2 extent = text_size(face, size, text);
  extent.y = std::max(extent.y, size);
  // The item id is hashed from the text itself.
  Response r = click_area(window->GetID(begin, end), extent);
  if (!ImGui::IsItemVisible()) return r;
  window->DrawList->AddText(face, size, r.min, colour, begin, end);
  if (r.hovered) {
    // The underline sits on the last pixel row, at a half-pixel y so that the 1 px line covers
    // exactly one row.
    const float y = IM_FLOOR(r.max.y - 1.0f) + 0.5f;
    window->DrawList->AddLine(ImVec2(r.min.x, y), ImVec2(r.max.x, y), colour, 1.0f);
  }
  return r;
}
