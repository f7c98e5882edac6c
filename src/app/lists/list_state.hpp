#pragma once
// Per-kind state of a catalogue list (Live TV, Movies, Series), kept for the whole run, and the small
// writers the screens, Home and the keyboard share.
#include <cstddef>
#include <optional>
#include <string>

#include "app/lists/item_action.hpp"

// Item rows (Live TV channels, search results) are 56 px high and 2 px apart; a Live TV row's top lies at
// its filtered index times the pitch, which the keyboard and "Show in Live TV" scroll by.
inline constexpr float kItemRowHeight = 56.0f;
inline constexpr float kItemRowSpacing = 2.0f;
inline constexpr float kChannelRowPitch = kItemRowHeight + kItemRowSpacing;

struct ListState {
  std::optional<size_t> selected;         // the selected position in the section's items (Live TV)
  std::string category_filter;            // typed into "Filter categories"
  std::optional<std::string> category;    // none = all categories
  std::optional<float> scroll_to;         // offset the list moves to, kept until the list shows it
  float scroll_offset = 0;                // the Live TV list's offset as last drawn
  float view_height = 0;                  // the Live TV list's visible height as last drawn
};

// A category row or a Home category chip was clicked: that category (none = all) and the list back at
// its top on the next frame.
void choose_category(ListState& state, std::optional<std::string> category);

// After a list was drawn at `offset`: the pending target is dropped. A list drawn for the first time
// knows neither its rows nor its height when it begins and cannot scroll yet, so unless it shows the
// target already, the target waits for its next drawing, which applies it as far as the rows reach.
void settle_scroll_to(ListState& state, float offset, bool appeared);

// Where the Live TV list was drawn this frame.
void record_view(ListState& state, float scroll_offset, float view_height);

// After a row's action in the Live TV list: a selection or a play selects the row's position.
void select_after_action(ListState& state, ItemAction action, size_t position);

// The offset that shows the row at filtered index `index` about two rows below the list's top.
float located_row_offset(size_t index);
