// The frame: worker answers, pairing timer, player supervision, images, keys, layout, dialogs, toasts
// and the repaint schedule, in that order.
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/app.hpp"
#include "app/frame_steps.hpp"
#include "app/input.hpp"
#include "app/player_control.hpp"
#include "provider/image_cache.hpp"
#include "ui/dialogs.hpp"
#include "ui/frame_bodies.hpp"
#include "ui/modal.hpp"
#include "ui/palette.hpp"
#include "ui/panels.hpp"
#include "ui/player_windows.hpp"
#include "ui/toast_stack.hpp"

namespace {

constexpr double kPairingPollSeconds = 60.0;
constexpr double kToastRepaintSeconds = 0.25;

void run_pairing_timer(App& app) {
  const double now = app.services.monotonic_now();
  // A clock that went backwards counts as no time passed.
  const double since = app.last_pairing_poll ? std::max(0.0, now - *app.last_pairing_poll) : kPairingPollSeconds;
  if (!app.last_pairing_poll || std::floor(since) >= kPairingPollSeconds) app.poll_pairing(false);
  app.ctx.waker->request_repaint_after(kPairingPollSeconds);
}

void apply_mini_player(App& app, const MiniPlayerRequests& requests) {
  PlayerControl* player = built_in_player(app);
  if (requests.toggle_pause && player && app.now_playing &&
      (app.now_playing->status.is(PlaybackStatus::Loading) || app.now_playing->status.is(PlaybackStatus::Playing))) {
    app.paused = !app.paused;
    player->set_pause(app.paused);
  }
  if (requests.stop) app.stop_playback();
  if (requests.open_player && app.now_playing) {
    app.screen = Screen{Screen::Player};
    app.last_activity = app.gui_time();
  }
}

void details_window(App& app) {
  if (!app.details) {
    dismiss_modal(kDetailsModalId);
    return;
  }
  const Item item = *app.details;
  const float width = std::clamp(ImGui::GetMainViewport()->Size.x - 120.0f, 520.0f, 860.0f);
  auto answer = show_details_modal(app, item, width);
  if (answer.body_close || answer.should_close) app.details.reset();
}

void subscription_window(App& app) {
  if (!app.form) {
    dismiss_modal(kSubscriptionModalId);
    return;
  }
  auto answer = show_subscription_modal(app);
  if (answer.submitted && app.form) {
    submit_playlist_form(app);
  } else if (answer.cancelled || answer.should_close) {
    app.form.reset();
  }
}

std::string playlist_name(const App& app, uint64_t id) {
  for (const Playlist& playlist : app.store.playlists) {
    if (playlist.id == id) return playlist.name;
  }
  return {};
}

void removal_window(App& app) {
  if (!app.confirm_remove) {
    dismiss_modal(kDeletePlaylistModalId);
    return;
  }
  const uint64_t id = *app.confirm_remove;
  auto answer = show_delete_playlist_modal(playlist_name(app, id));
  if (answer.confirmed == true) {
    remove_playlist(app, id);
  } else if (answer.confirmed == false || answer.should_close) {
    app.confirm_remove.reset();
  }
}

void update_window(App& app) {
  if (!app.update_offer) {
    dismiss_modal(kUpdateModalId);
    return;
  }
  const UpdateInfo info = *app.update_offer;
  auto answer = show_update_modal(info, app.installer_download);
  if (answer.confirmed == true) {
    start_installer(app);
  } else if (answer.confirmed == false) {
    app.update_offer.reset();
  } else if (answer.should_close && !app.installer_download) {
    app.update_offer.reset();
  }
}

void close_all_dialogs_shown() {
  for (const char* id : {kDetailsModalId, kSubscriptionModalId, kDeletePlaylistModalId, kUpdateModalId}) {
    dismiss_modal(id);
  }
}

void lay_out_browsing(App& app) {
  PanelLayout layout = PanelLayout::window();
  show_side_panel(layout, kSidebarPanel, [&] { sidebar(app); });
  show_top_panel(layout, kTopBarPanel, [&] { top_bar(app); });
  show_central_panel(layout, "##central", kBrowsingCentralFrame, [&] { central_panel(app); });
  if (!app.screen.is(Screen::Player) && app.now_playing) {
    const Item item = app.now_playing->item;
    const PlaybackStatus status = app.now_playing->status;
    apply_mini_player(app, mini_player_window(app, item, status, player_snapshot(app)));
  }
  details_window(app);
  subscription_window(app);
  removal_window(app);
  update_window(app);
}

void show_toasts(App& app) {
  app.expire_toasts(app.gui_time());
  if (app.toasts.empty()) return;
  std::vector<ToastLine> lines;
  lines.reserve(app.toasts.size());
  for (const Toast& toast : app.toasts) {
    const ImU32 dot = toast.kind == ToastKind::Success ? palette::success
                      : toast.kind == ToastKind::Error ? palette::danger
                                                        : palette::accent;
    lines.push_back(ToastLine{toast.text, dot});
  }
  const bool mini_player_shown = app.now_playing && !app.screen.is(Screen::Player);
  toast_stack(lines, mini_player_shown ? kToastLiftOverMiniPlayer : 0.0f);
  app.ctx.waker->request_repaint_after(kToastRepaintSeconds);
}

}  // namespace

PlayerControl* built_in_player(App& app) {
  if (!app.player_control && app.player) app.player_control = control_of(app.player);
  return app.player_control.get();
}

double repaint_delay(const App& app) {
  if (app.now_playing && !app.paused) return 0.25;
  if (app.loading) return 0.5;
  return 20.0;
}

void App::update(GuiContext&) {
  drain_worker_messages();
  run_pairing_timer(*this);
  if (PlayerControl* player = built_in_player(*this)) supervise_player(*this, *player);
  if (images) images->pump();
  if (screen.is(Screen::Player) && !now_playing) screen = Screen{Screen::Home};

  if (screen.is(Screen::Player)) {
    handle_player_keys(*this, built_in_player(*this));
  } else {
    handle_shortcut_keys(*this);
  }

  if (!screen.is(Screen::Player)) {
    lay_out_browsing(*this);
  } else {
    close_all_dialogs_shown();
    if (now_playing) lay_out_player_screen(*this, built_in_player(*this));
  }

  show_toasts(*this);
  ctx.waker->request_repaint_after(repaint_delay(*this));
}

void App::stop_playback() {
  PlayerControl* player = built_in_player(*this);
  if (player && now_playing) player->command({"stop"});
  std::optional<NowPlaying> taken = std::exchange(now_playing, std::nullopt);
  if (screen.is(Screen::Player)) {
    screen = taken && taken->return_screen ? *taken->return_screen : Screen{Screen::Home};
  }
  if (fullscreen) {
    fullscreen = false;
    if (ctx.viewport.set_fullscreen) ctx.viewport.set_fullscreen(false);
  }
  seek_drag.reset();
}

void remove_playlist(App& app, uint64_t playlist_id) {
  app.confirm_remove.reset();
  const std::string name = playlist_name(app, playlist_id);
  const bool was_active = app.store.active == playlist_id;
  if (was_active) app.stop_playback();
  app.load_registry->playlist_removed(playlist_id);  // a load still running must not bring its cache back
  app.store.delete_playlist(playlist_id);
  app.save_store();
  if (was_active) {
    app.catalog.reset();
    app.loading.reset();
    app.load_error.reset();
    if (app.store.active) app.switch_playlist(*app.store.active, true);
  }
  app.toast("Removed \xE2\x80\x9C" + name + "\xE2\x80\x9D", ToastKind::Info);
}

void start_installer(App& app) {
  if (!app.update_offer || app.installer_download) return;
  app.start_installer_download(*app.update_offer);
}

PlayerSnapshot player_snapshot(const App& app) {
  return PlayerSnapshot{app.video_size, app.time_pos, app.duration,  app.volume,
                        app.cache_percent, app.paused, app.muted, app.buffering};
}
