#pragma once
// Types of the playback and provider subsystems that the application holds, declared here only until
// their own headers exist; each block goes away when its owner's header is included instead.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MpvPlayer;   // built-in player (playback)
class Progress;    // a playlist load's shared progress (provider)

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

