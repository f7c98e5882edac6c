/*
 * Handles Up, Down and Enter on the Live TV list. The pure channel_keys works out a position to
 * play, or a position to highlight plus a scroll offset. App::walk_live_channels applies that
 * result: it plays the item, or stores the highlight and scroll target and asks for the channel's
 * guide.
 */
#include "app/lists/channel_keys.hpp"

#include <algorithm>

#include "app/app.hpp"

ChannelKeyResult channel_keys(std::span<const size_t> list, std::optional<size_t> selected, bool up, bool down,
                              bool enter, float scroll_offset, float view_height) {
  ChannelKeyResult result;
  if (list.empty() || !(up || down || enter)) return result;
  std::optional<size_t> index;
  if (selected) {
    auto found = std::find(list.begin(), list.end(), *selected);
    if (found != list.end()) index = static_cast<size_t>(found - list.begin());
  }
  // When the highlight is not in this list, Up or Down lands on the first row.
  size_t target = 0;
  if (index) {
    if (enter) {
      result.play = list[*index];
      return result;
    }
    // Up stops at the first row and Down at the last, and Up wins when both are set. For example,
    // index 0 with Up stays 0, and index 4 of 5 rows with Down stays 4.
    target = up ? (*index > 0 ? *index - 1 : 0) : std::min(*index + 1, list.size() - 1);
  } else if (enter) {
    return result;  // nothing of this list is highlighted yet
  }
  result.highlight = list[target];
  const float y = static_cast<float>(target) * kChannelRowPitch;
  if (y < scroll_offset) {
    result.scroll_to = y;
  } else if (view_height <= 0) {
    // The list has not been drawn yet, so its height is unknown: the row goes to the top edge.
    if (y > scroll_offset) result.scroll_to = y;
  } else if (y + kChannelRowPitch > scroll_offset + view_height) {
    // Example: the target is row 10, so y is 580; the view is 300 high at offset 0. Since 638 >
    // 300, scroll_to becomes 638 − 300 = 338, which puts the row's bottom on the view's bottom
    // edge.
    result.scroll_to = y + kChannelRowPitch - view_height;
  }
  return result;
}

void App::walk_live_channels(bool up, bool down, bool enter) {
  if (!navigation.screen.is(Screen::Browse) || navigation.screen.kind != Kind::Live) return;
  if (!(up || down || enter) || !catalogue.catalog) return;
  CatalogHandle shown = catalogue.catalog;
  PositionsHandle list = filtered_items(*shown, Kind::Live, false);
  if (!list || list->empty()) return;
  ListState& state = list_state(Kind::Live);
  const ChannelKeyResult result =
      channel_keys(*list, state.selected, up, down, enter, state.scroll_offset, state.view_height);
  // A play result carries no highlight, so a play position outside the live items does nothing at
  // all.
  if (result.play && *result.play < shown->live.items.size()) {
    const Item item = shown->live.items[*result.play];
    play_item(item, "");
    return;
  }
  if (!result.highlight) return;
  state.selected = *result.highlight;
  if (result.scroll_to) state.scroll_to = *result.scroll_to;
  if (*result.highlight < shown->live.items.size()) {
    if (auto stream_id = shown->live.items[*result.highlight].stream_id) fetch_guide(*stream_id);
  }
}
