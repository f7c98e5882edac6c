/*
 * Draws text labels straight into the window's draw list as non-interactive items. label measures
 * a single line, while cut_label and wrapped_label go through lay_out_text for cut or wrapped
 * rows. Each reserves its size with ItemSize before ItemAdd, so a label outside the view still
 * takes its space but is not drawn.
 */
#include "ui/widgets/labels.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <limits>

#include "ui/widgets/text_galley.hpp"

void label(std::string_view text, const TextStyle& style) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (window->SkipItems) return;
  ImFont* face = font(style.family, style.size);
  const char* begin = text.data();
  const char* end = begin + text.size();
  ImVec2 size = text_size(face, style.size, text);
  // The height is at least the font size, so an empty text still takes one line.
  size.y = std::max(size.y, style.size);
  ImRect rect(window->DC.CursorPos, ImVec2(window->DC.CursorPos.x + size.x, window->DC.CursorPos.y + size.y));
  ImGui::ItemSize(size);
  if (!ImGui::ItemAdd(rect, 0)) return;
  window->DrawList->AddText(face, style.size, rect.Min, style.colour, begin, end);
}

bool cut_label(std::string_view text, const TextStyle& style, float width) {
  if (ImGui::GetCurrentWindow()->SkipItems) return false;
  // The text is limited to one row at `width`, and place_galley then lays out the result.
  const auto galley = lay_out_text(text, font(style.family, style.size), style.size, style.colour, width, 1);
  place_galley(*galley);
  return galley->cut;
}

void wrapped_label(std::string_view text, const TextStyle& style, bool centred, size_t max_rows) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (window->SkipItems) return;
  const float width = std::max(1.0f, ImGui::GetContentRegionAvail().x);
  auto galley = lay_out_text(text, font(style.family, style.size), style.size, style.colour, width, max_rows);
  const ImVec2 top_left = window->DC.CursorPos;
  const ImVec2 size(centred ? width : galley->size.x, std::max(galley->size.y, style.size));
  ImRect rect(top_left, ImVec2(top_left.x + size.x, top_left.y + size.y));
  ImGui::ItemSize(size);
  if (!ImGui::ItemAdd(rect, 0)) return;
  ImVec2 at = top_left;
  for (const std::string& row : galley->rows) {
    float row_width = text_size(galley->font, style.size, row).x;
    // A centred row starts half the spare width in; for example, width 300 and a row of 120 give
    // an offset of 90. A row wider than the field gets offset 0, not a negative one.
    float x = centred ? top_left.x + std::max(0.0f, (width - row_width) / 2.0f) : top_left.x;
    window->DrawList->AddText(galley->font, style.size, ImVec2(x, at.y), style.colour, row.data(),
                              row.data() + row.size());
    at.y += galley->row_height();
  }
}

void add_space(float pixels) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  window->DC.CursorPos.y += pixels;
  // Raising CursorMaxPos makes the gap count in the window's content size and scroll range.
  window->DC.CursorMaxPos.y = std::max(window->DC.CursorMaxPos.y, window->DC.CursorPos.y);
}
