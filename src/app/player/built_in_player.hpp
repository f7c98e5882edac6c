#pragma once
// The built-in player behind one handle: the frame commands it through its control, the player view
// paints its picture and the close shuts it down. Both halves are set together, when the player is made;
// a stand-in control (tests) takes commands and paints nothing.
#include <memory>

class MpvPlayer;
class PlayerControl;

class BuiltInPlayer {
 public:
  BuiltInPlayer() = default;
  static BuiltInPlayer of(std::shared_ptr<MpvPlayer> player);
  static BuiltInPlayer stand_in(std::shared_ptr<PlayerControl> control);

  // A player exists (the program's, or a stand-in).
  explicit operator bool() const { return control_ != nullptr; }
  // What the frame commands; null without a player.
  PlayerControl* control() const { return control_.get(); }
  // The program's player, which paints the picture; null without one and for a stand-in.
  const std::shared_ptr<MpvPlayer>& mpv() const { return mpv_; }
  // Hands the program's player over (to be shut down) and leaves no player.
  std::shared_ptr<MpvPlayer> take();

 private:
  std::shared_ptr<MpvPlayer> mpv_;
  std::shared_ptr<PlayerControl> control_;
};
