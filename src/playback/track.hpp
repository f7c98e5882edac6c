#pragma once
// One entry of the player's track list, and the views of a list by track type.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Track {
  std::string type;  // "video", "audio" or "sub"
  int64_t id = 0;
  std::string lang;
  std::string title;
  std::string codec;
  bool selected = false;
  bool external = false;
  int64_t channels = 0;
  int64_t width = 0;
  int64_t height = 0;
  int64_t bitrate = 0;

  bool operator==(const Track&) const = default;
};

// Copies of the tracks of one kind, in list order. Only video tracks of a known height count as video:
// the quality list has nothing to show for the others.
std::vector<Track> audio_tracks(const std::vector<Track>& tracks);
std::vector<Track> video_tracks(const std::vector<Track>& tracks);
std::vector<Track> subtitle_tracks(const std::vector<Track>& tracks);

// The list with only the tracks whose type is exactly `type`, in order, in the list's own storage.
std::vector<Track> retain_tracks_of_type(std::vector<Track> tracks, std::string_view type);
