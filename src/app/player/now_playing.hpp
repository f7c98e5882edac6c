#pragma once
// What the application plays, and the player screen's choices that outlive a frame.
#include <cstdint>
#include <optional>
#include <string>

#include "app/screen.hpp"
#include "store/model.hpp"

struct PlaybackStatus {
  enum Tag : uint8_t { Loading, Playing, Ended, Failed };

  Tag tag = Loading;
  std::string error;  // the player's text, for Failed only

  static PlaybackStatus failed(std::string text) { return PlaybackStatus{Failed, std::move(text)}; }
  bool is(Tag t) const { return tag == t; }
};

struct NowPlaying {
  Item item;
  std::string subtitle;
  std::string url;                          // the address handed to the player
  std::optional<std::string> fallback_url;  // MPEG-TS address kept while a live channel's HLS is tried
  PlaybackStatus status;
  uint32_t retries = 0;                     // reloads of the current live channel, at most 3
  std::optional<Screen> return_screen;      // never Screen::Player
  std::optional<double> pictures_since;     // GUI time of the first new picture since the last reload
};

enum class PlayerMenu : uint8_t { Subtitles, Audio, Playback, ChannelList };

enum class AspectMode : uint8_t { Original, Fill, Stretch, Wide16x9, Classic4x3 };
