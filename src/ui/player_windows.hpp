#pragma once
// The player screen's body and its floating windows as the frame calls them. The bodies here are plain
// stand-ins (the video picture with one status line, small menu windows with a close button, the
// statistics rows, a list of channel names) that the full player screen replaces.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "app/now_playing.hpp"
#include "store/model.hpp"
#include "ui/player_snapshot.hpp"

class App;

struct PlayerViewInput {
  Item item;
  std::string subtitle;
  PlaybackStatus status;
  bool live = false;
  double now = 0;
  PlayerSnapshot values;
};

void player_view(App& app, const PlayerViewInput& input);

struct MiniPlayerRequests {
  bool toggle_pause = false;
  bool stop = false;
  bool open_player = false;
};

// The floating mini player at the window's bottom-right corner, offset (-20, -20), 340 x 191.25.
MiniPlayerRequests mini_player_window(App& app, const Item& item, const PlaybackStatus& status,
                                      const PlayerSnapshot& values);

// The statistics overlay at the window's top-right corner, offset (-24, 100).
void stream_stats_window(std::span<const std::pair<std::string, std::string>> rows);

// The player menus at the window's bottom-right corner, offset (-24, -118); each returns a close request.
bool subtitles_menu_window(App& app);
bool audio_menu_window(App& app);
bool playback_menu_window(App& app, const Item& item, const std::string& subtitle, bool live);

struct ChannelListAnswer {
  bool close = false;
  std::optional<size_t> chosen;  // a position in the catalogue's live items
};

// The in-player channel list at (right edge - 380, top + 90).
ChannelListAnswer channel_list_window(App& app, std::span<const size_t> rows, const std::string& title,
                                      std::string& filter);
