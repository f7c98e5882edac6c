// The player screen's keys.
#include "app/app.hpp"
#include "app/frame_steps.hpp"
#include "app/input.hpp"
#include "app/player_control.hpp"
#include "app/player_steps.hpp"

namespace {

constexpr double kSeekSeconds = 10.0;
constexpr double kVolumeStep = 5.0;

void set_fullscreen(App& app, bool on) {
  app.fullscreen = on;
  if (app.ctx.viewport.set_fullscreen) app.ctx.viewport.set_fullscreen(on);
}

void toggle_pause(App& app, PlayerControl* player) {
  const NowPlaying& playing = *app.now_playing;
  // Ignored without a player or outside Loading and Playing, so the paused flag keeps its value
  // for a stream that is in neither state.
  if (!player || !(playing.status.is(PlaybackStatus::Loading) || playing.status.is(PlaybackStatus::Playing))) return;
  app.paused = !app.paused;
  player->set_pause(app.paused);
}

// Each press undoes one layer: an open menu first, then fullscreen, and only then leaving the
// player.
void escape(App& app) {
  if (app.player_menu) {
    app.player_menu.reset();
  } else if (app.fullscreen) {
    set_fullscreen(app, false);
  } else {
    app.leave_player();
  }
}

void seek(App& app, PlayerControl* player, double seconds) {
  if (!player) return;
  player->seek_relative(seconds);
  // The shown position is updated locally at once and clamped at 0, so seeking back 10 s from 4 s
  // shows 0.
  app.time_pos = std::max(app.time_pos + seconds, 0.0);
}

void step_volume(App& app, PlayerControl* player, double step) {
  const double volume = stepped_volume(app.volume, step);
  app.volume = volume;
  // The new volume is stored in the settings and saved on every step, even with no player.
  app.store.settings.volume = volume;
  if (player) {
    player->set_volume(volume);
    // Raising the volume above 0 while muted unmutes the player, but app.muted itself is left
    // unchanged here.
    if (volume > 0 && app.muted) player->set_mute(false);
  }
  app.save_store();
}

void change_speed(App& app, PlayerControl* player, bool faster) {
  // Without a player the current speed is absent; when no next speed comes back, the speed stays
  // as it is.
  std::optional<double> current = player ? player->get_double("speed") : std::nullopt;
  std::optional<double> next = faster ? faster_speed(current) : slower_speed(current);
  if (next) app.set_speed(*next);
}

}  // namespace

void handle_player_keys(App& app, PlayerControl* player) {
  if (!app.now_playing) return;
  // Any key press counts as activity, even one a text field then takes.
  if (any_key_pressed()) app.last_activity = app.gui_time();
  // While a text field has focus only Escape is handled, dropping focus and closing the menu, so
  // typed letters never act as shortcuts.
  if (text_field_focused()) {
    if (key_pressed(Key::Escape)) {
      drop_keyboard_focus();
      app.player_menu.reset();
    }
    return;
  }
  const bool live = app.now_playing->item.kind == Kind::Live;
  if (key_pressed(Key::C)) app.cycle_track("sub");
  if (key_pressed(Key::A)) app.cycle_track("audio");
  if (key_pressed(Key::S)) app.take_screenshot();
  if (key_pressed(Key::I)) app.show_stats = !app.show_stats;
  if (live && key_pressed(Key::L)) {
    // L closes the channel list when it is the open menu; otherwise it opens the list in place of
    // any other menu.
    app.player_menu = app.player_menu == PlayerMenu::ChannelList ? std::nullopt
                                                                 : std::optional(PlayerMenu::ChannelList);
  }
  if (!live && key_pressed(Key::LeftBracket)) change_speed(app, player, false);
  if (!live && key_pressed(Key::RightBracket)) change_speed(app, player, true);
  // Each action below may have replaced or ended what plays.
  if (app.now_playing && (key_pressed(Key::Space) || key_pressed(Key::K))) toggle_pause(app, player);
  if (key_pressed(Key::F) || key_pressed(Key::F11)) set_fullscreen(app, !app.fullscreen);
  if (key_pressed(Key::Escape)) escape(app);
  const bool left = key_pressed(Key::Left);
  const bool right = key_pressed(Key::Right);
  // Live streams are not seeked; for them Left and Right step the channel below instead.
  if (!live && left) seek(app, player, -kSeekSeconds);
  if (!live && right) seek(app, player, kSeekSeconds);
  if (key_pressed(Key::PageUp) || (live && left)) app.step_channel(-1);
  if (key_pressed(Key::PageDown) || (live && right)) app.step_channel(+1);
  if (key_pressed(Key::Up)) step_volume(app, player, kVolumeStep);
  if (key_pressed(Key::Down)) step_volume(app, player, -kVolumeStep);
  // Unlike the volume keys, M does nothing without a player.
  if (key_pressed(Key::M) && player) {
    app.muted = !app.muted;
    player->set_mute(app.muted);
  }
}
