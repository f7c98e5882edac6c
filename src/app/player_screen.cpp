// The player screen's frame: the black panel with the player view, then the statistics overlay and the
// open menu or channel list.
#include <imgui.h>

#include "app/app.hpp"
#include "app/frame_steps.hpp"
#include "app/input.hpp"
#include "app/player_control.hpp"
#include "app/search_text.hpp"
#include "app/stream_stats.hpp"
#include "ui/panels.hpp"
#include "ui/player_windows.hpp"

namespace {

// True when the mouse moved or any button was clicked this frame; the caller then refreshes
// last_activity.
bool pointer_active() {
  const ImGuiIO& io = ImGui::GetIO();
  if (io.MouseDelta.x != 0 || io.MouseDelta.y != 0) return true;
  for (bool clicked_now : io.MouseClicked) {
    if (clicked_now) return true;
  }
  return false;
}

// The live positions the channel list shows: the Live TV list narrowed by the list's own search box.
std::vector<size_t> channel_rows(App& app) {
  if (!app.catalog) return {};
  CatalogHandle catalog = app.catalog;
  PositionsHandle shown = app.filtered_items(*catalog, Kind::Live, false);
  // The needle is normalised the same way as the items' search keys, so the substring match
  // compares like with like.
  const std::string needle = search_text(app.channel_filter);
  std::vector<size_t> rows;
  if (!shown) return rows;
  for (size_t position : *shown) {
    // Positions outside the current live list are skipped, so the filtered positions never index
    // past its end.
    if (position < catalog->live.items.size() &&
        catalog->live.items[position].search_key.find(needle) != std::string::npos) {
      rows.push_back(position);
    }
  }
  return rows;
}

void channel_list(App& app) {
  std::vector<size_t> rows = channel_rows(app);
  const ListState& live = app.list_state(Kind::Live);
  // The window's title is the Live TV list's chosen category, or "All channels" when none is
  // chosen.
  const std::string title = live.category ? *live.category : "All channels";
  ChannelListAnswer answer = channel_list_window(app, rows, title, app.channel_filter);
  // Keeps last_activity at the current time on every frame the list is shown.
  app.last_activity = app.gui_time();
  if (answer.close) app.player_menu.reset();
  // The chosen position is checked against the current live list before it is used as an index.
  if (answer.chosen && app.catalog && *answer.chosen < app.catalog->live.items.size()) {
    app.list_state(Kind::Live).selected = *answer.chosen;
    // The item is copied out of the catalog before play_item; afterwards the menu is set back to
    // the channel list, so it stays open after a choice.
    const Item item = app.catalog->live.items[*answer.chosen];
    app.play_item(item, "");
    app.player_menu = PlayerMenu::ChannelList;
  }
}

void player_menu(App& app) {
  // Requires both now_playing and player_menu to be set; lay_out_player_screen checks both before
  // calling.
  const NowPlaying& playing = *app.now_playing;
  const bool live = playing.item.kind == Kind::Live;
  bool close = false;
  switch (*app.player_menu) {
    case PlayerMenu::Subtitles: close = subtitles_menu_window(app); break;
    case PlayerMenu::Audio: close = audio_menu_window(app); break;
    case PlayerMenu::Playback: {
      const Item item = playing.item;
      const std::string subtitle = playing.subtitle;
      close = playback_menu_window(app, item, subtitle, live);
      break;
    }
    case PlayerMenu::ChannelList:
      // Returns early: the channel list closes itself and refreshes activity on its own, and it is
      // skipped for non-live streams or without a catalog.
      if (live && app.catalog) channel_list(app);
      return;
  }
  if (close) app.player_menu.reset();
  app.last_activity = app.gui_time();
}

}  // namespace

void lay_out_player_screen(App& app, PlayerControl* player) {
  if (pointer_active()) app.last_activity = app.gui_time();
  // now_playing must be set on entry; it is checked again only after the view has run.
  const NowPlaying& playing = *app.now_playing;
  PlayerViewInput input{playing.item, playing.subtitle, playing.status, playing.item.kind == Kind::Live,
                        app.gui_time(),
                        player_snapshot(app)};
  PanelLayout layout = PanelLayout::window();
  show_central_panel(layout, "##player", kPlayerCentralFrame, [&] { player_view(app, input); });
  if (!app.now_playing) return;  // the view may have stopped playback
  // The statistics need a player to query; with show_stats on but no player, nothing is drawn.
  if (app.show_stats && player) {
    std::vector<StatsRow> rows = stream_stats_rows(*player, app.video_size);
    stream_stats_window(rows);
  }
  if (app.player_menu) player_menu(app);
}
