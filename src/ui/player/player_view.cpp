#include "ui/player/player_view.hpp"

#include <vector>

#include "app/app.hpp"
#include "app/player_control.hpp"
#include "app/stream_stats.hpp"
#include "playback/mpv_player.hpp"
#include "ui/player/player_menus.hpp"
#include "ui/player/stream_stats.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/panels.hpp"

namespace {

bool pointer_active() {
  const ImGuiIO& io = ImGui::GetIO();
  if (io.MouseDelta.x != 0 || io.MouseDelta.y != 0) return true;
  for (bool clicked_now : io.MouseClicked) {
    if (clicked_now) return true;
  }
  return false;
}

}  // namespace

const char* playback_status_text(const PlaybackStatus& status) {
  switch (status.tag) {
    case PlaybackStatus::Loading: return "Loading\xE2\x80\xA6";
    case PlaybackStatus::Playing: return "";
    case PlaybackStatus::Ended: return "Ended";
    case PlaybackStatus::Failed: return status.error.c_str();
  }
  return "";
}

void paint_video(App& app, ImVec2 min, ImVec2 max) {
  if (app.player) MpvPlayer::paint_callback(*ImGui::GetWindowDrawList(), min, max, app.player);
}

void player_view(App& app, const PlayerViewInput& input) {
  ImVec2 min = ImGui::GetCursorScreenPos();
  ImVec2 avail = ImGui::GetContentRegionAvail();
  paint_video(app, min, ImVec2(min.x + avail.x, min.y + avail.y));
  ImGui::SetCursorScreenPos(ImVec2(min.x + 24, min.y + 24));
  ImGui::PushStyleColor(ImGuiCol_Text, palette::text);
  ImGui::TextUnformatted(input.item.name.c_str());
  ImGui::TextUnformatted(playback_status_text(input.status));
  ImGui::PopStyleColor();
}

void lay_out_player_screen(App& app, PlayerControl* player) {
  if (pointer_active()) app.last_activity = app.gui_time();
  const NowPlaying& playing = *app.now_playing;
  PlayerViewInput input{playing.item, playing.subtitle, playing.status, playing.item.kind == Kind::Live,
                        app.gui_time(), player_snapshot(app)};
  PanelLayout layout = PanelLayout::window();
  show_central_panel(layout, "##player", kPlayerCentralFrame, [&] { player_view(app, input); });
  if (!app.now_playing) return;  // the view may have stopped playback
  if (app.show_stats && player) {
    std::vector<StatsRow> rows = stream_stats_rows(*player, app.video_size);
    stream_stats_window(rows);
  }
  if (app.player_menu) show_player_menu(app);
}
