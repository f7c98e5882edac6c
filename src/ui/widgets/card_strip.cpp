/*
 * card_strip sizes a horizontal scroll area to one card's height, adds room for the scrollbar only
 * when the row overflows, and lays the cards side by side under per-index ids.
 */
#include "ui/widgets/card_strip.hpp"

#include "ui/widgets/panels.hpp"

void card_strip(const CardStripSettings& settings, const std::function<void(size_t)>& card) {
  const float n = static_cast<float>(settings.count);
  // The row is n cards plus n - 1 gaps: 5 cards of 200 px with 16 px spacing give 1064 px.
  const float row_width = n * (settings.card_size.x + settings.spacing) - settings.spacing;
  const bool overflows = row_width > ImGui::GetContentRegionAvail().x;
  ScrollSettings area;
  area.id = settings.id;
  area.vertical = false;
  area.horizontal = true;
  // Room for the bar only when it shows.
  area.size = ImVec2(0, settings.card_size.y + (overflows ? ImGui::GetStyle().ScrollbarSize + 4 : 0));
  show_scroll_area(area, [&] {
    for (size_t i = 0; i < settings.count; ++i) {
      if (i > 0) ImGui::SameLine(0, settings.spacing);
      ImGui::PushID(static_cast<int>(i));
      card(i);
      ImGui::PopID();
    }
  });
}
