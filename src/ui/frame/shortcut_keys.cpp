#include "ui/frame/shortcut_keys.hpp"

#include "app/app.hpp"
#include "app/lists/channel_keys.hpp"
#include "ui/widgets/input.hpp"

namespace {

void walk_channels(App& app, const ShortcutKeys& keys) {
  if (!app.screen.is(Screen::Browse) || app.screen.kind != Kind::Live) return;
  if (!(keys.up || keys.down || keys.enter) || !app.catalog) return;
  CatalogHandle catalog = app.catalog;
  PositionsHandle list = app.filtered_items(*catalog, Kind::Live, false);
  if (!list || list->empty()) return;
  ListState& state = app.list_state(Kind::Live);
  ChannelKeyResult result =
      channel_keys(*list, state.selected, keys.up, keys.down, keys.enter, state.scroll_offset, state.view_height);
  if (result.play && *result.play < catalog->live.items.size()) {
    const Item item = catalog->live.items[*result.play];
    app.play_item(item, "");
    return;
  }
  if (!result.highlight) return;
  state.selected = *result.highlight;
  if (result.scroll_to) state.scroll_to = *result.scroll_to;
  if (*result.highlight < catalog->live.items.size()) {
    if (auto stream_id = catalog->live.items[*result.highlight].stream_id) app.fetch_guide(*stream_id);
  }
}

}  // namespace

void handle_shortcut_keys(App& app) {
  if (app.details || app.form || app.confirm_remove || app.update_offer) return;  // the dialog has the keys
  const ShortcutKeys keys = read_shortcut_keys();
  if (keys.focus_search) app.focus_search = true;
  if (keys.refresh) app.refresh_playlist();
  if (keys.escape && !app.search.empty()) app.search.clear();
  walk_channels(app, keys);
}
