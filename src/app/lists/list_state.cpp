/*
 * Small writers of ListState shared by the screens and the keyboard. scroll_to is a pending target
 * that settle_scroll_to clears once the list has been drawn.
 */
#include "app/lists/list_state.hpp"

#include <algorithm>
#include <cmath>

void choose_category(ListState& state, std::optional<std::string> category) {
  state.category = std::move(category);
  state.scroll_to = 0.0f;
}

void settle_scroll_to(ListState& state, float offset, bool appeared) {
  // A target below 0 is compared as 0, the top. A list that did not just appear drops the target
  // after this drawing. A new list keeps it unless it is already within 1 px.
  if (state.scroll_to && (!appeared || std::abs(offset - std::max(0.0f, *state.scroll_to)) < 1.0f))
    state.scroll_to.reset();
}

void record_view(ListState& state, float scroll_offset, float view_height) {
  state.scroll_offset = scroll_offset;
  state.view_height = view_height;
}

void select_after_action(ListState& state, ItemAction action, size_t position) {
  if (action == ItemAction::Select || action == ItemAction::Play) state.selected = position;
}

float located_row_offset(size_t index) {
  // Example: index 5 gives 5·58 − 120 = 170; indices 0 to 2 clamp to 0.
  return std::max(static_cast<float>(index) * kChannelRowPitch - 120.0f, 0.0f);
}
