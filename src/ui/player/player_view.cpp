/*
 * Draws the player screen each frame: the video is queued for painting first, then the status pill
 * or a panel, then the top and control bars over fading gradients unless they hide. Hiding comes
 * from controls_hidden, fed by the GUI time since the last pointer activity, which
 * lay_out_player_screen records before laying out the central panel. Buttons act on the App at
 * once, so later steps check again whether anything still plays before drawing the parts that need
 * it.
 */
#include "ui/player/player_view.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <vector>

#include "app/app.hpp"
#include "app/player/stats_rows.hpp"
#include "playback/player_control.hpp"
#include "ui/player/control_bar.hpp"
#include "ui/player/mini_player.hpp"
#include "ui/player/player_menus.hpp"
#include "ui/player/player_panels.hpp"
#include "ui/player/stats_window.hpp"
#include "ui/player/video_paint.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/input.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/panels.hpp"
#include "ui/widgets/spinner.hpp"
#include "ui/widgets/text_format.hpp"
#include "ui/widgets/text_galley.hpp"

namespace {

constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
constexpr float kTopBand = 110;
constexpr float kBottomBand = 150;
constexpr float kTitleSize = 20;
constexpr float kTitleReserve = 80;  // kept free for the stop button at the row's end

// Any pointer movement or a press of any mouse button this frame counts as activity.
bool pointer_active() {
  const ImGuiIO& io = ImGui::GetIO();
  if (io.MouseDelta.x != 0 || io.MouseDelta.y != 0) return true;
  for (bool clicked_now : io.MouseClicked) {
    if (clicked_now) return true;
  }
  return false;
}

TextStyle default_label() { return TextStyle{kBodySize, ImGui::GetColorU32(ImGuiCol_Text)}; }

// The name cut to one row, and under it the channel or the second line and the picture size, in one
// row whose items align to its top.
void player_title(App& app, const NowPlaying& playing, float width) {
  // One row at most, narrowed by the stop button's reserve but never below 10 px.
  place_galley(*text_galley(playing.item.name, kTitleSize, kWhite, std::max(width - kTitleReserve, 10.0f), 1));

  ImGui::BeginGroup();
  // Because the dummy starts the row, every later item, the first included, can call SameLine; the
  // first gets no gap and the rest the default spacing.
  ImGui::Dummy(ImVec2(0, 0));  // the row's start: every item follows on its line
  bool first = true;
  auto next_on_row = [&first] {
    ImGui::SameLine(0, first ? 0.0f : -1.0f);
    first = false;
  };
  auto text = [&](std::string_view words, const TextStyle& style) {
    next_on_row();
    label(words, style);
  };
  const Item& item = playing.item;
  if (item.kind == Kind::Live) {
    next_on_row();
    live_badge();
    // A channel number of 0 is left out.
    if (item.number != 0) text("Channel " + std::to_string(item.number), default_label());
    if (std::optional<std::string> programme = app.now_airing_title(item.stream_id)) {
      text("\xC2\xB7  " + *programme, default_label());
    }
  } else {
    // The second line falls back to the item's group when no subtitle is given, and shows nothing
    // when both are empty.
    const std::string_view second = playing.subtitle.empty() ? item.group.view() : std::string_view(playing.subtitle);
    if (!second.empty()) text(second, default_label());
  }
  // The picture size, width × height, appears only once the player reports it, for live and other
  // items alike.
  if (app.playback.values.video_size) {
    text("\xC2\xB7  " + std::to_string(app.playback.values.video_size->first) + "\xC3\x97" + std::to_string(app.playback.values.video_size->second),
         TextStyle{kSmallSize, palette::secondary_text});
  }
  ImGui::EndGroup();
}

// Back, the title column and, at the right end, stop.
void player_top_bar(App& app, const NowPlaying& playing, ImVec2 min, ImVec2 max) {
  ImGui::SetCursorScreenPos(min);
  if (round_icon_button("\xE2\x80\xB9", "Back to browsing. Keeps playing in a small window  (Esc)", 26)) {
    app.leave_player();
  }
  ImGui::SameLine(0, 6);
  const float column_left = ImGui::GetCursorScreenPos().x;
  ImGui::BeginGroup();
  player_title(app, playing, max.x - column_left);
  ImGui::EndGroup();

  constexpr float kStopSize = 18;
  constexpr const char* kStop = "\xE2\x9C\x96";
  // Stop is placed by its measured width so it ends exactly at the bar's right edge, on the same
  // top line as back.
  ImGui::SetCursorScreenPos(ImVec2(max.x - round_icon_button_size(kStop, kStopSize).x, min.y));
  if (round_icon_button(kStop, "Stop and close the player", kStopSize)) app.stop_playback();
}

void status_overlay(App& app, const NowPlaying& playing, ImVec2 min, ImVec2 max) {
  // Loading shows only the pill, Playing shows it only while buffering, and Ended and Failed show
  // their panels and act on the pressed button in this frame.
  switch (playing.status.tag) {
    case PlaybackStatus::Loading: status_pill(min, max, opening_text(playing.item.name)); break;
    case PlaybackStatus::Playing:
      if (app.playback.values.buffering) status_pill(min, max, buffering_text(app.playback.values.cache_percent));
      break;
    case PlaybackStatus::Ended: {
      EndedPanelAnswer answer = ended_panel(min, max, shown_name(playing.item.name));
      // Only one action is taken per frame: watch again before back.
      if (answer.watch_again) app.replay();
      else if (answer.back) app.stop_playback();
      break;
    }
    case PlaybackStatus::Failed: {
      ErrorPanelAnswer answer = error_panel(
          min, max, ErrorPanelInput{failure_kind_word(playing.item.kind), playing.status.error,
                                    external_player_label(app.playback.found_players)});
      // Try again is checked first, then the external player with the item's subtitle, then back.
      if (answer.try_again) app.replay();
      else if (answer.open_elsewhere) app.open_externally(playing.item, playing.subtitle);
      else if (answer.back) app.stop_playback();
      break;
    }
  }
}

// A double click on the picture itself (not on a bar's button or over a menu) toggles fullscreen.
void toggle_fullscreen_on_double_click(App& app, ImVec2 min, ImVec2 max) {
  // A double click on a hovered widget or outside this window is ignored, so double clicking a
  // button does not toggle.
  if (!double_clicked(ImGuiMouseButton_Left) || !ImGui::IsWindowHovered() || ImGui::IsAnyItemHovered()) return;
  // The rectangle test is unclipped, so the whole picture area counts.
  if (!ImGui::IsMouseHoveringRect(min, max, false)) return;
  app.set_fullscreen(!app.playback.fullscreen);
}

}  // namespace

bool controls_hidden(const ControlsInput& input) {
  // Any one condition keeps the bars showing; for example, paused after 10 s idle, they still
  // show.
  return input.idle_seconds > kControlsHideSeconds && !input.paused && input.status == PlaybackStatus::Playing &&
         !input.seek_dragging && !input.menu_open;
}

std::string opening_text(std::string_view name) {
  return "Opening \xE2\x80\x9C" + shown_name(name) + "\xE2\x80\x9D\xE2\x80\xA6";
}

std::string buffering_text(int64_t cache_percent) {
  // Example: a cache percent of 137 reads 100%, and −5 reads 0%.
  return "Buffering\xE2\x80\xA6  " + std::to_string(std::clamp<int64_t>(cache_percent, 0, 100)) + "%";
}

std::string_view failure_kind_word(Kind kind) { return kind == Kind::Live ? "channel" : "video"; }

void gradient_rect(ImDrawList& painter, ImVec2 min, ImVec2 max, ImU32 top, ImU32 bottom) {
  // The two top vertices take `top` and the two bottom ones `bottom`.
  painter.AddRectFilledMultiColor(min, max, top, top, bottom, bottom);
}

void status_pill(ImVec2 min, ImVec2 max, std::string_view text) {
  constexpr float kWidth = 340, kHeight = 64, kInset = 18, kSpinner = 22, kGap = 6, kTextSize = 14.5f, kWrap = 260;
  ImDrawList& painter = *ImGui::GetWindowDrawList();
  const ImVec2 centre((min.x + max.x) / 2, (min.y + max.y) / 2);
  // Centred on the area and floored to whole pixels; the text sits right of the spinner, centred
  // vertically, in one row at most 260 px wide.
  const ImVec2 pill_min(std::floor(centre.x - kWidth / 2), std::floor(centre.y - kHeight / 2));
  painter.AddRectFilled(pill_min, ImVec2(pill_min.x + kWidth, pill_min.y + kHeight), IM_COL32(0, 0, 0, 170), 14);
  const float x = pill_min.x + kInset;
  paint_spinner(painter, ImVec2(x + kSpinner / 2, centre.y), kSpinner, palette::accent, ImGui::GetTime());
  auto galley = text_galley(text, kTextSize, kWhite, kWrap, 1);
  galley->paint(painter, ImVec2(x + kSpinner + kGap, std::floor(centre.y - galley->size.y / 2)));
}

void player_view(App& app, ImVec2 min, ImVec2 max) {
  // Nothing is drawn when no item is open.
  if (!app.playback.now_playing) return;
  const NowPlaying playing = *app.playback.now_playing;  // the buttons below may end or replace what plays
  ImDrawList& painter = *ImGui::GetWindowDrawList();
  // Video is painted only while loading or playing and only when a built-in player exists, so the
  // ended and failed panels sit over the bare window.
  const bool picture = playing.status.is(PlaybackStatus::Loading) || playing.status.is(PlaybackStatus::Playing);
  if (picture && app.playback.player.mpv()) paint_video(painter, min, max, app.playback.player.mpv());

  const double now = app.gui_time();
  const bool hidden = controls_hidden(ControlsInput{now - app.playback.last_activity, app.playback.values.paused, playing.status.tag,
                                                    app.playback.seek_drag.has_value(), app.playback.player_menu.has_value()});
  status_overlay(app, playing, min, max);
  if (!hidden) {
    app.ctx.waker->request_repaint_after(kControlsRepaintSeconds);  // so that they hide on time
    gradient_rect(painter, min, ImVec2(max.x, min.y + kTopBand), IM_COL32(0, 0, 0, 200), IM_COL32(0, 0, 0, 0));
    player_top_bar(app, playing, ImVec2(min.x + 20, min.y + 16), ImVec2(max.x - 20, min.y + kTopBand - 16));
    if (app.playback.now_playing) {  // the top bar's stop may have ended playback in this frame
      gradient_rect(painter, ImVec2(min.x, max.y - kBottomBand), max, IM_COL32(0, 0, 0, 0), IM_COL32(0, 0, 0, 220));
      control_bar(app, ImVec2(min.x + 24, max.y - 104), ImVec2(max.x - 24, max.y - 14));
    }
  }
  // Runs even while the bars hide, and after them, so hovering their buttons blocks the toggle.
  toggle_fullscreen_on_double_click(app, min, max);
  // With the bars hidden the pointer is hidden too, until activity shows them again.
  if (hidden) ImGui::SetMouseCursor(ImGuiMouseCursor_None);
}

void lay_out_player_screen(App& app, PlayerControl* player) {
  // Recorded before drawing, so this frame's movement already keeps the bars up.
  if (pointer_active()) app.playback.last_activity = app.gui_time();
  PanelLayout layout = PanelLayout::window();
  show_central_panel(layout, "##player", kPlayerCentralFrame, [&] {
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    player_view(app, min, ImVec2(min.x + avail.x, min.y + avail.y));
  });
  if (!app.playback.now_playing) return;  // the view may have stopped playback
  // The statistics need the built-in player; without it they are skipped even when switched on.
  if (app.playback.show_stats && player) {
    std::vector<StatsRow> rows = stream_stats_rows(*player, app.playback.values.video_size);
    stream_stats_window(rows);
  }
  if (app.playback.player_menu) show_player_menu(app);
}
