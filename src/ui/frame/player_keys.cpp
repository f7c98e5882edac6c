/*
 * Turns keys into App playback calls on the player screen each frame. Nothing happens without
 * something playing, and any key press counts as activity. A focused text field takes every key
 * except Escape, which drops focus and closes the player menu. For live items, Left and Right step
 * channels and the speed keys do nothing, while seeking applies only to items that are not live.
 */
#include "ui/frame/player_keys.hpp"

#include "app/app.hpp"
#include "ui/widgets/input.hpp"

namespace {

constexpr double kSeekSeconds = 10.0;
constexpr double kVolumeStep = 5.0;

// Escape unwinds one level per press: first the menu, then fullscreen, then leaving the player.
void escape(App& app) {
  if (app.playback.player_menu) {
    app.playback.player_menu.reset();
  } else if (app.playback.fullscreen) {
    app.set_fullscreen(false);
  } else {
    app.leave_player();
  }
}

}  // namespace

void handle_player_keys(App& app) {
  if (!app.playback.now_playing) return;
  if (any_key_pressed()) app.playback.last_activity = app.gui_time();
  if (text_field_focused()) {
    if (key_pressed(Key::Escape)) {
      drop_keyboard_focus();
      app.playback.player_menu.reset();
    }
    return;
  }
  // Computed once before any action, so the whole frame uses the kind of the item that was playing
  // when it started.
  const bool live = app.playback.now_playing->item.kind == Kind::Live;
  // Switches take the first press only; steps (seek, volume, channel, speed) repeat while held.
  if (key_struck(Key::C)) app.cycle_track("sub");
  if (key_struck(Key::A)) app.cycle_track("audio");
  if (key_struck(Key::S)) app.take_screenshot();
  if (key_struck(Key::I)) app.playback.show_stats = !app.playback.show_stats;
  // L toggles the channel list. An open list closes, and any other menu state becomes the channel
  // list.
  if (live && key_struck(Key::L)) {
    app.playback.player_menu = app.playback.player_menu == PlayerMenu::ChannelList ? std::nullopt
                                                                 : std::optional(PlayerMenu::ChannelList);
  }
  if (!live && key_pressed(Key::LeftBracket)) app.step_speed(false);
  if (!live && key_pressed(Key::RightBracket)) app.step_speed(true);
  // Each action below may have replaced or ended what plays.
  if (app.playback.now_playing && (key_struck(Key::Space) || key_struck(Key::K))) app.toggle_pause();
  if (key_struck(Key::F) || key_struck(Key::F11)) app.set_fullscreen(!app.playback.fullscreen);
  if (key_pressed(Key::Escape)) escape(app);
  const bool left = key_pressed(Key::Left);
  const bool right = key_pressed(Key::Right);
  if (!live && left) app.seek_by(-kSeekSeconds);
  if (!live && right) app.seek_by(kSeekSeconds);
  // PageUp and PageDown step channels for any kind. Left and Right step channels only for live
  // items, where they do not seek.
  if (key_pressed(Key::PageUp) || (live && left)) app.step_channel(-1);
  if (key_pressed(Key::PageDown) || (live && right)) app.step_channel(+1);
  // Each press, or each repeat while the key is held, moves the volume by 5.
  if (key_pressed(Key::Up)) app.step_volume(kVolumeStep);
  if (key_pressed(Key::Down)) app.step_volume(-kVolumeStep);
  if (key_struck(Key::M)) app.toggle_mute();
}
