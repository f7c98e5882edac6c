// One mapping from what a click on an item asked for to what the program does, shared by every screen
// that shows items; and bringing a channel into view in the Live TV list.
#include <algorithm>

#include "app/app.hpp"

// With `locate`, Select brings the item into the Live TV list instead of only fetching its guide.
// A favourite can be toggled only with an active playlist, and the toast wording follows what
// toggle_favorite reports.
void App::item_action(const Item& item, ItemAction action, bool locate) {
  switch (action) {
    case ItemAction::Play:
      play_item(item, "");
      return;
    case ItemAction::ToggleFavorite: {
      if (!store.active) return;
      bool added = false;
      change_library([&](Store& library) { added = library.toggle_favorite(*library.active, item); });
      if (added) {
        toast_naming("Added ", item.name, " to favorites", ToastKind::Info);
      } else {
        toast_naming("Removed ", item.name, " from favorites", ToastKind::Info);
      }
      return;
    }
    case ItemAction::CopyLink:
      if (!item.url.empty()) copy_text(item.url, "Stream link copied");
      return;
    case ItemAction::Select:
      if (locate) {
        show_in_live_list(item);
      } else if (item.stream_id) {
        fetch_guide(*item.stream_id);
      }
      return;
  }
}

// Finds the channel by key in the live section and clears the category and search. It then selects
// the channel, scrolls to its row in the filtered list, fetches its guide and opens Live TV.
// Nothing changes when no live channel has that key.
void App::show_in_live_list(const Item& item) {
  if (!catalogue.catalog) return;
  CatalogHandle shown = catalogue.catalog;
  const std::vector<Item>& live = shown->live.items;
  const auto found = std::find_if(live.begin(), live.end(), [&](const Item& channel) { return channel.key == item.key; });
  if (found == live.end()) return;
  const auto position = static_cast<size_t>(found - live.begin());
  ListState& state = list_state(Kind::Live);
  state.category.reset();
  state.selected = position;
  navigation.search.clear();
  // This is filtered after the category and search are cleared.
  PositionsHandle listed = filtered_items(*shown, Kind::Live, false);
  if (listed) {
    const auto at = std::find(listed->begin(), listed->end(), position);
    if (at != listed->end()) state.scroll_to = located_row_offset(static_cast<size_t>(at - listed->begin()));
  }
  if (item.stream_id) fetch_guide(*item.stream_id);
  navigation.screen = Screen::browse(Kind::Live);
}
