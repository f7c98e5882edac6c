/*
 * Lays out a section title as a normal label and, when link text is given, places a clickable link
 * by absolute position at the right of the same row. Both sit in one group, so the row counts as
 * one item for the layout after it, and a gap follows.
 */
#include "ui/widgets/headers.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <limits>
#include <string>

#include "ui/widgets/fonts.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/interaction.hpp"
#include "ui/widgets/labels.hpp"

namespace {

constexpr float kTitleSize = 17;
constexpr float kLinkSize = 13;
constexpr float kSpaceAfter = 6;

}  // namespace

bool section_header(std::string_view title, std::optional<std::string_view> link) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (window->SkipItems) return false;
  const ImVec2 row_min = window->DC.CursorPos;
  const float row_width = ImGui::GetContentRegionAvail().x;
  // The link is centred against the title's font size, not the title's measured height.
  const float row_height = kTitleSize;
  bool clicked = false;

  ImGui::BeginGroup();
  label(title, TextStyle{kTitleSize, palette::text, FontFamily::Bold});
  if (link) {
    // "{}  ›" at the right end, centred on the title's line.
    const std::string text = std::string(*link) + "  \xE2\x80\xBA";
    ImFont* face = font(FontFamily::Proportional, kLinkSize);
    const ImVec2 size = text_size(face, kLinkSize, text);
    // Right-aligned, but never starting left of the row when the text is wider: a row 300 wide and
    // text 80 wide starts 220 in.
    const ImVec2 min(std::max(row_min.x, row_min.x + row_width - size.x),
                     row_min.y + std::max(0.0f, (row_height - size.y) / 2.0f));
    const ImVec2 max(min.x + size.x, min.y + size.y);
    ImGui::PushID("section-link");
    // The ID comes from the shown text under a fixed scope, so it stays the same across frames as
    // long as the text does.
    Response r = click_area_over(window->GetID(text.data(), text.data() + text.size()), min, max);
    ImGui::PopID();
    // Painted only when visible; the click is read either way.
    if (ImGui::IsItemVisible()) {
      window->DrawList->AddText(face, kLinkSize, min, palette::secondary_text, text.data(), text.data() + text.size());
    }
    clicked = r.clicked;
  }
  ImGui::EndGroup();
  add_space(kSpaceAfter);
  return clicked;
}
