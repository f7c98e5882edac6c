// Reading the player's track list.
#include <algorithm>

#include "playback/player_control.hpp"

namespace {

// Caps how many track indices are read, however large the reported count.
constexpr int64_t kMaxTracks = 200;

std::optional<Track> read_track(PlayerProperties& player, int64_t index) {
  const std::string prefix = "track-list/" + std::to_string(index) + "/";
  auto type = player.get_string(prefix + "type");
  // Type and id are required, and a track missing either is skipped rather than returned
  // half-filled; every other field falls back to empty, false or 0.
  if (!type) return std::nullopt;
  auto id = player.get_int64(prefix + "id");
  if (!id) return std::nullopt;
  Track track;
  track.type = std::move(*type);
  track.id = *id;
  track.lang = player.get_string(prefix + "lang").value_or("");
  track.title = player.get_string(prefix + "title").value_or("");
  track.codec = player.get_string(prefix + "codec").value_or("");
  track.selected = player.get_flag(prefix + "selected");
  track.external = player.get_flag(prefix + "external");
  track.channels = player.get_int64(prefix + "demux-channel-count").value_or(0);
  track.width = player.get_int64(prefix + "demux-w").value_or(0);
  track.height = player.get_int64(prefix + "demux-h").value_or(0);
  track.bitrate = player.get_int64(prefix + "demux-bitrate").value_or(0);
  return track;
}

}  // namespace

std::vector<Track> read_tracks(PlayerProperties& player) {
  // A missing count reads as 0 and a negative one is clamped to 0, so nothing is read; a count of
  // 500 reads only indices 0 to 199.
  const int64_t count = std::clamp<int64_t>(player.get_int64("track-list/count").value_or(0), 0, kMaxTracks);
  std::vector<Track> tracks;
  for (int64_t i = 0; i < count; ++i) {
    // Skipped indices leave no gap, so a track's place in the vector need not equal its list
    // index.
    if (auto track = read_track(player, i)) tracks.push_back(std::move(*track));
  }
  return tracks;
}
