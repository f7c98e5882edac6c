/*
 * Builds the statistics overlay's label and value rows by reading player properties by name, one
 * at a time, in a fixed order. Each read is optional, so a property that reads as absent drops its
 * row. The Video row depends on the size the caller passes in, not on a player property.
 */
#include "app/player/stats_rows.hpp"

#include <cstdio>

namespace {

// Formats into a 96-byte stack buffer; snprintf cuts off output longer than 95 characters.
template <class... Args>
std::string printed(const char* format, Args... args) {
  char text[96];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::optional<StatsRow> video_row(PlayerProperties& player, std::optional<std::pair<int64_t, int64_t>> size) {
  if (!size) return std::nullopt;
  std::string value = std::to_string(size->first) + "\u00d7" + std::to_string(size->second);
  // The filter's estimated rate is preferred and the container's rate is read only when it is
  // absent; with neither, the row keeps just the size, e.g. "1920×1080 @ 29.97 fps" or
  // "1920×1080".
  auto fps = player.get_double("estimated-vf-fps");
  if (!fps) fps = player.get_double("container-fps");
  if (fps) value += printed(" @ %.2f fps", *fps);
  return StatsRow{"Video", value};
}

std::string decoding_value(PlayerProperties& player) {
  auto hwdec = player.get_string("hwdec-current");
  // An empty or "no" value counts as software decoding, the same as an unreadable one.
  if (hwdec && !hwdec->empty() && *hwdec != "no") return "Hardware (" + *hwdec + ")";
  return "Software";
}

}  // namespace

std::vector<StatsRow> stream_stats_rows(PlayerProperties& player,
                                        std::optional<std::pair<int64_t, int64_t>> video_size) {
  std::vector<StatsRow> rows;
  if (auto row = video_row(player, video_size)) rows.push_back(std::move(*row));
  if (auto codec = player.get_string("video-codec"); codec && !codec->empty()) rows.emplace_back("Codec", *codec);
  if (auto bitrate = player.get_double("video-bitrate")) {
    // Bits per second become megabits, so 4500000 shows as "4.50 Mb/s".
    rows.emplace_back("Bitrate", printed("%.2f Mb/s", *bitrate / 1'000'000.0));
  }
  rows.emplace_back("Decoding", decoding_value(player));
  if (auto audio = player.get_string("audio-codec-name"); audio && !audio->empty()) {
    // The channel layout follows after a space; when it is unreadable, the value ends with that
    // space.
    rows.emplace_back("Audio", *audio + " " + player.get_string("audio-params/channels").value_or(""));
  }
  if (auto buffer = player.get_double("demuxer-cache-duration")) rows.emplace_back("Buffer", printed("%.1f s", *buffer));
  if (auto dropped = player.get_int64("frame-drop-count")) {
    rows.emplace_back("Dropped", std::to_string(*dropped) + " frames");
  }
  return rows;
}
