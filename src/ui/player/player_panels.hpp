#pragma once
// The framed panels the player screen shows in the middle of the picture when a stream could not be
// played or a movie or episode has finished. They only report which button was pressed; the player
// view acts on it in the same frame.
#include <imgui.h>

#include <string>
#include <string_view>

#include "playback/external_players.hpp"

struct ErrorPanelInput {
  std::string_view kind_word;      // "channel" for a live item, "video" otherwise
  std::string_view failure;        // the player's own text, or the channel's end of broadcast
  std::string_view external_name;  // "VLC", "mpv" or "another app"
};

struct ErrorPanelAnswer {
  bool try_again = false;
  bool open_elsewhere = false;
  bool back = false;
};

struct EndedPanelAnswer {
  bool watch_again = false;
  bool back = false;
};

// The panel's width over a player area `area_width` wide: 40 px narrower than the area, at most 470.
float centered_panel_width(float area_width);

// The name "Open in {}" gives the external player: VLC when it was found, else mpv, else another app.
std::string_view external_player_label(const FoundPlayers& found);

// The panels, laid out in the middle of `area_min`..`area_max` of the current window.
ErrorPanelAnswer error_panel(ImVec2 area_min, ImVec2 area_max, const ErrorPanelInput& input);
EndedPanelAnswer ended_panel(ImVec2 area_min, ImVec2 area_max, std::string_view item_name);
