#pragma once
// The floating mini player in the window's bottom-right corner while something plays and another
// screen is shown: the picture (or a spinner, the end or the failure), the name with a LIVE badge for
// channels, and over the hovered picture play/pause (play again once the stream ended or failed), stop
// and open-the-full-player. It changes nothing itself: it reports what was pressed and the frame acts on
// it.
#include <imgui.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/player/now_playing.hpp"
#include "store/model.hpp"
#include "ui/player/player_snapshot.hpp"
#include "ui/widgets/interaction.hpp"

class App;
class ImageCache;
class MpvPlayer;

inline constexpr float kMiniPictureWidth = 340.0f;
inline constexpr float kMiniPictureHeight = 191.25f;  // 16:9

struct MiniPlayerRequests {
  bool toggle_pause = false;
  bool replay = false;  // an ended or failed stream played again
  bool stop = false;
  bool open_player = false;
};

// What the body draws from.
struct MiniPlayerInput {
  PlaybackStatus status;
  std::shared_ptr<MpvPlayer> player;  // none: no picture is painted
  bool buffering = false;
  bool paused = false;
  Kind kind = Kind::Live;
  SharedText name;  // of the playing item: shared, not copied
  std::string_view logo;  // of the playing item, which outlives the frame
  ImageCache* images = nullptr;
};

// What the body draws for `item`: its name is shared and its logo viewed in place, never copied per frame.
MiniPlayerInput mini_player_input(App& app, const Item& item, const PlaybackStatus& status,
                                  const PlayerSnapshot& values);

// The body: picture, hover controls and title row at the cursor.
MiniPlayerRequests mini_player(const MiniPlayerInput& input);

// The floating window at the corner with its frame, running `mini_player` for what `app` plays.
MiniPlayerRequests mini_player_window(App& app, const Item& item, const PlaybackStatus& status,
                                      const PlayerSnapshot& values);

// A round button exactly in `min`..`max` with `glyph` and a hover text; true when clicked.
bool mini_button(ImVec2 min, ImVec2 max, std::string_view glyph, std::string_view hover);

// "LIVE" on a 46 x 20 cyan tag at the cursor (also in the player's title).
void live_badge();
