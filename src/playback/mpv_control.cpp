// The program's built-in player behind the frame's player interface.
#include "playback/mpv_player.hpp"
#include "playback/player_control.hpp"

namespace {

// Forwards each PlayerControl call to the shared MpvPlayer unchanged, so holders of the interface
// share ownership of the player with any other holder.
class MpvControl final : public PlayerControl {
 public:
  explicit MpvControl(std::shared_ptr<MpvPlayer> player) : player_(std::move(player)) {}

  std::optional<double> get_double(std::string_view name) override { return player_->get_double(name); }
  std::optional<int64_t> get_int64(std::string_view name) override { return player_->get_int64(name); }
  std::optional<std::string> get_string(std::string_view name) override { return player_->get_string(name); }
  bool get_flag(std::string_view name) override { return player_->get_flag(name); }
  std::vector<PlayerEvent> drain_events() override { return player_->drain_events(); }
  void play(std::string_view address, std::string_view title) override { player_->play(address, title); }
  void command(const std::vector<std::string>& words) override { player_->command(words); }
  // libmpv codes of zero or more count as success; a shut-down player answers
  // MPV_ERROR_UNINITIALIZED, which is negative, so this gives false.
  bool command_succeeded(const std::vector<std::string>& words) override { return player_->command_status(words) >= 0; }
  void set_property(std::string_view name, std::string_view value) override { player_->set_property(name, value); }
  void set_pause(bool paused) override { player_->set_pause(paused); }
  void set_mute(bool muted) override { player_->set_mute(muted); }
  void set_volume(double volume) override { player_->set_volume(volume); }
  void seek_absolute(double seconds) override { player_->seek_absolute(seconds); }
  void seek_relative(double seconds) override { player_->seek_relative(seconds); }
  uint64_t frames_rendered() override { return player_->frames_rendered(); }
  bool rendered_recently() override { return player_->rendered_recently(); }

 private:
  // Keeps the player alive while the control exists; after the player's shutdown, its getters
  // return empty results and its setters do nothing.
  std::shared_ptr<MpvPlayer> player_;
};

}  // namespace

// A null player gives a null control rather than a wrapper around nothing, so callers check a
// single pointer.
std::shared_ptr<PlayerControl> control_of(std::shared_ptr<MpvPlayer> player) {
  if (!player) return nullptr;
  return std::make_shared<MpvControl>(std::move(player));
}
