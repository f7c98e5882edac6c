#pragma once
// What the application asks of the built-in player each frame, behind an interface so that the frame
// logic can be driven by a stand-in in tests. The program's implementation wraps `MpvPlayer`.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "playback/player_event.hpp"
#include "playback/player_properties.hpp"
#include "playback/track.hpp"

class MpvPlayer;

class PlayerControl : public PlayerProperties {
 public:
  virtual std::vector<PlayerEvent> drain_events() = 0;
  virtual void play(std::string_view address, std::string_view title) = 0;
  virtual void command(const std::vector<std::string>& words) = 0;
  // Runs the command to its end and says whether the player carried it out (a screenshot written, a
  // file added); for the few actions whose outcome the user is told.
  virtual bool command_succeeded(const std::vector<std::string>& words) = 0;
  virtual void set_property(std::string_view name, std::string_view value) = 0;
  virtual void set_pause(bool paused) = 0;
  virtual void set_mute(bool muted) = 0;
  virtual void set_volume(double volume) = 0;
  virtual void seek_absolute(double seconds) = 0;
  virtual void seek_relative(double seconds) = 0;
  // Video frames delivered so far, and whether the picture was painted less than 1 s ago.
  virtual uint64_t frames_rendered() = 0;
  virtual bool rendered_recently() = 0;
};

// The control of the program's built-in player.
std::shared_ptr<PlayerControl> control_of(std::shared_ptr<MpvPlayer> player);

// The player's whole track list ("track-list/count" entries, at most 200), unreadable entries skipped.
std::vector<Track> read_tracks(PlayerProperties& player);
