#pragma once
// The rows of the player's statistics overlay, read from the player's properties each frame.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "playback/player_properties.hpp"

using StatsRow = std::pair<std::string, std::string>;

// Rows in their fixed order (Video, Codec, Bitrate, Decoding, Audio, Buffer, Dropped); a row whose value
// cannot be read is left out, except Decoding, which falls back to "Software".
std::vector<StatsRow> stream_stats_rows(PlayerProperties& player,
                                        std::optional<std::pair<int64_t, int64_t>> video_size);
