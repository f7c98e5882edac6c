#pragma once
// One entry of the player's track list.
#include <cstdint>
#include <string>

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
};
