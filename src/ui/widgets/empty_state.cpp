/*
 * Stacks a glyph, a title and a hint as centred wrapped labels in one group, after a gap that
 * pushes them down the panel.
 */
#include "ui/widgets/empty_state.hpp"

#include <imgui.h>

#include <algorithm>

#include "ui/widgets/palette.hpp"
#include "ui/widgets/labels.hpp"

void empty_state(std::string_view glyph, std::string_view title, std::string_view hint) {
  // The gap is 18% of the height left, at least 30 px: 500 px left gives 90, 100 px left gives 30.
  add_space(std::max(0.18f * ImGui::GetContentRegionAvail().y, 30.0f));
  ImGui::BeginGroup();
  wrapped_label(glyph, TextStyle{44, palette::muted_text}, true);
  add_space(10);
  wrapped_label(title, TextStyle{19, palette::text, FontFamily::Bold}, true);
  add_space(2);
  wrapped_label(hint, TextStyle{kBodySize, palette::secondary_text}, true);
  ImGui::EndGroup();
}
