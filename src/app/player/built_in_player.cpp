/*
 * Makes BuiltInPlayer handles. `of` derives the control from the player and keeps both, while
 * stand_in keeps a control alone. `take` resets the control, so the handle then reads as empty.
 */
#include "app/player/built_in_player.hpp"

#include <utility>

#include "playback/mpv_player.hpp"
#include "playback/player_control.hpp"

BuiltInPlayer BuiltInPlayer::of(std::shared_ptr<MpvPlayer> player) {
  BuiltInPlayer made;
  made.control_ = control_of(player);
  made.mpv_ = std::move(player);
  return made;
}

BuiltInPlayer BuiltInPlayer::stand_in(std::shared_ptr<PlayerControl> control) {
  BuiltInPlayer made;
  made.control_ = std::move(control);
  return made;
}

std::shared_ptr<MpvPlayer> BuiltInPlayer::take() {
  control_.reset();
  return std::exchange(mpv_, nullptr);
}
