/*
 * Runs one frame in order. Key handling is chosen by screen, then either the browsing layout or
 * the player screen is drawn, then the toasts, and finally a repaint is requested while a spinner
 * shows. The browsing layout draws the side, top and central panels, then applies the mini
 * player's requests after its window is drawn, then shows the dialogs. On the player screen every
 * dialog id is dismissed first.
 */
#include "ui/frame/frame.hpp"

#include <vector>

#include "app/app.hpp"
#include "app/frame_steps.hpp"
#include "ui/frame/central_panel.hpp"
#include "ui/frame/dialog_answers.hpp"
#include "ui/frame/player_keys.hpp"
#include "ui/frame/shortcut_keys.hpp"
#include "ui/frame/sidebar.hpp"
#include "ui/frame/toast_stack.hpp"
#include "ui/frame/top_bar.hpp"
#include "ui/player/mini_player.hpp"
#include "ui/player/player_view.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/panels.hpp"
#include "ui/widgets/spinner.hpp"

namespace {

// The requests are applied in this order, so a frame with several presses reaches the App as
// pause, replay, then stop.
void apply_mini_player(App& app, const MiniPlayerRequests& requests) {
  if (requests.toggle_pause) app.toggle_pause();
  if (requests.replay) app.replay();
  if (requests.stop) app.stop_playback();
  // Switches to the player only when something is playing, and records the switch time as
  // activity.
  if (requests.open_player && app.playback.now_playing) {
    app.navigation.screen = Screen{Screen::Player};
    app.playback.last_activity = app.gui_time();
  }
}

void lay_out_browsing(App& app) {
  PanelLayout layout = PanelLayout::window();
  show_side_panel(layout, kSidebarPanel, [&] { sidebar(app); });
  show_top_panel(layout, kTopBarPanel, [&] { top_bar(app); });
  show_central_panel(layout, "##central", kBrowsingCentralFrame, [&] { central_panel(app); });
  // The mini player shows only off the player screen, and only while something plays.
  if (!app.navigation.screen.is(Screen::Player) && app.playback.now_playing) {
    // The mini player only reports what was pressed; it is acted on once the window is drawn.
    const Item& item = app.playback.now_playing->item;
    const PlaybackStatus& status = app.playback.now_playing->status;
    apply_mini_player(app, mini_player_window(app, item, status, player_snapshot(app)));
  }
  show_dialogs(app);
}

ImU32 toast_dot(ToastKind kind) {
  switch (kind) {
    case ToastKind::Success: return palette::success;
    case ToastKind::Error: return palette::danger;
    // Info falls through to the accent colour.
    case ToastKind::Info: break;
  }
  return palette::accent;
}

void show_toasts(App& app) {
  // Expired toasts are removed first, so the empty check sees only live ones.
  app.expire_toasts(app.gui_time());
  if (app.toasts.empty()) return;
  std::vector<ToastLine> lines;
  lines.reserve(app.toasts.size());
  for (const Toast& toast : app.toasts) lines.push_back(ToastLine{toast.text, toast_dot(toast.kind), toast.name()});
  // Same condition as the mini player's, so the stack is lifted exactly when that window is drawn.
  const bool mini_player_shown = app.playback.now_playing && !app.navigation.screen.is(Screen::Player);
  toast_stack(lines, mini_player_shown ? kToastLiftOverMiniPlayer : 0.0f);
}

}  // namespace

void show_frame(App& app) {
  turn_wheel_sideways();
  if (app.navigation.screen.is(Screen::Player)) {
    handle_player_keys(app);
  } else {
    handle_shortcut_keys(app);
  }

  // The screen is checked again because the key handlers above may have changed it, for example by
  // leaving the player with Escape.
  if (!app.navigation.screen.is(Screen::Player)) {
    lay_out_browsing(app);
  } else {
    close_all_dialogs_shown();
    // A player screen with nothing playing draws no layout, only the toasts below.
    if (app.playback.now_playing) lay_out_player_screen(app, built_in_player(app));
  }

  show_toasts(app);
  // The spinner animates only if frames keep coming at its frame interval.
  if (spinner_shown_this_frame() && app.ctx.waker) app.ctx.waker->request_repaint_after(kSpinnerFrameSeconds);
}
