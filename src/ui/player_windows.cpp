/*
 * Draws the player screen and its floating windows with Dear ImGui, each function being called
 * once per frame inside the frame. Video goes into the current window's draw list through the
 * player's paint callback, only while the app holds a player, and text or buttons are laid over
 * it. The windows are pinned to corners of the main viewport by anchor, which must run before the
 * matching Begin. Clicks are not acted on here: each window returns them as booleans or a chosen
 * position for the caller to apply.
 */
#include "ui/player_windows.hpp"

#include <imgui.h>

#include "app/app.hpp"
#include "playback/mpv_player.hpp"
#include "ui/palette.hpp"

namespace {

constexpr ImGuiWindowFlags kOverlayFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize |
                                           ImGuiWindowFlags_NoFocusOnAppearing;

// corner_pivot is both the viewport corner and the window's pivot, so the window's matching corner
// lands on that viewport corner plus offset. With (1, 1) and (-24, -118), the window's
// bottom-right sits 24 px left of and 118 px above the viewport's bottom-right. It is set every
// frame, so the window follows resizes.
void anchor(ImVec2 corner_pivot, ImVec2 offset) {
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImVec2 at(viewport->Pos.x + corner_pivot.x * viewport->Size.x + offset.x,
            viewport->Pos.y + corner_pivot.y * viewport->Size.y + offset.y);
  ImGui::SetNextWindowPos(at, ImGuiCond_Always, corner_pivot);
}

// The Failed text points into status.error, so it is valid only while that status lives. Playing
// and any tag outside the switch give an empty line.
const char* status_text(const PlaybackStatus& status) {
  switch (status.tag) {
    case PlaybackStatus::Loading: return "Loading\xE2\x80\xA6";
    case PlaybackStatus::Playing: return "";
    case PlaybackStatus::Ended: return "Ended";
    case PlaybackStatus::Failed: return status.error.c_str();
  }
  return "";
}

void paint_video(App& app, ImVec2 min, ImVec2 max) {
  // Nothing is drawn while the app holds no player, which leaves the area empty.
  if (app.player) MpvPlayer::paint_callback(*ImGui::GetWindowDrawList(), min, max, app.player);
}

// The title is also the window's ImGui identifier, so each menu keeps a separate window. The
// result is true only in the frame the button is clicked.
bool menu_window(const char* title) {
  anchor(ImVec2(1, 1), ImVec2(-24, -118));
  bool close = false;
  ImGui::Begin(title, nullptr, kOverlayFlags);
  ImGui::TextUnformatted(title);
  close = ImGui::Button("\xE2\x9C\x95  Close");
  ImGui::End();
  return close;
}

}  // namespace

void player_view(App& app, const PlayerViewInput& input) {
  ImVec2 min = ImGui::GetCursorScreenPos();
  ImVec2 avail = ImGui::GetContentRegionAvail();
  // The video fills the whole remaining content region. The name and status lines are then placed
  // 24 px in from its top-left corner, over the picture.
  paint_video(app, min, ImVec2(min.x + avail.x, min.y + avail.y));
  ImGui::SetCursorScreenPos(ImVec2(min.x + 24, min.y + 24));
  ImGui::PushStyleColor(ImGuiCol_Text, palette::text);
  ImGui::TextUnformatted(input.item.name.c_str());
  ImGui::TextUnformatted(status_text(input.status));
  ImGui::PopStyleColor();
}

MiniPlayerRequests mini_player_window(App& app, const Item& item, const PlaybackStatus& status,
                                      const PlayerSnapshot& values) {
  MiniPlayerRequests requests;
  anchor(ImVec2(1, 1), ImVec2(-20, -20));
  ImGui::SetNextWindowSize(ImVec2(340, 191.25f));
  ImGui::Begin("##mini_player", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
  ImVec2 min = ImGui::GetCursorScreenPos();
  ImVec2 avail = ImGui::GetContentRegionAvail();
  // The bottom 40 px of the content stay free of video for the row of name, status and buttons,
  // which starts 34 px above the bottom.
  paint_video(app, min, ImVec2(min.x + avail.x, min.y + avail.y - 40));
  ImGui::SetCursorScreenPos(ImVec2(min.x, min.y + avail.y - 34));
  ImGui::TextUnformatted(item.name.c_str());
  ImGui::SameLine();
  ImGui::TextUnformatted(status_text(status));
  ImGui::SameLine();
  // The glyph follows the player's paused value, so one button both pauses and resumes.
  requests.toggle_pause = ImGui::SmallButton(values.paused ? "\xE2\x96\xB6" : "\xE2\x8F\xB8");
  ImGui::SameLine();
  requests.stop = ImGui::SmallButton("\xE2\x8F\xB9");
  ImGui::SameLine();
  requests.open_player = ImGui::SmallButton("\xE2\x9B\xB6");
  ImGui::End();
  return requests;
}

void stream_stats_window(std::span<const std::pair<std::string, std::string>> rows) {
  anchor(ImVec2(1, 0), ImVec2(-24, 100));
  // NoInputs lets clicks pass through the overlay to what lies beneath.
  ImGui::Begin("##stream_stats", nullptr, kOverlayFlags | ImGuiWindowFlags_NoInputs);
  for (const auto& [label, value] : rows) {
    ImGui::TextUnformatted(label.c_str());
    // Values start 110 px from the window's left so that they line up in a column.
    ImGui::SameLine(110);
    ImGui::TextUnformatted(value.c_str());
  }
  ImGui::End();
}

bool subtitles_menu_window(App&) { return menu_window("Subtitles"); }
bool audio_menu_window(App&) { return menu_window("Audio"); }
bool playback_menu_window(App&, const Item&, const std::string&, bool) { return menu_window("Playback"); }

ChannelListAnswer channel_list_window(App& app, std::span<const size_t> rows, const std::string& title,
                                      std::string& filter) {
  ChannelListAnswer answer;
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x + viewport->Size.x - 380, viewport->Pos.y + 90));
  ImGui::SetNextWindowSize(ImVec2(356, viewport->Size.y - 200));
  ImGui::Begin("##channel_list", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                              ImGuiWindowFlags_NoSavedSettings);
  ImGui::TextUnformatted(title.c_str());
  ImGui::SameLine();
  answer.close = ImGui::SmallButton("\xE2\x9C\x95");
  char buffer[128];
  // At most 127 bytes of the filter are copied, which keeps room for the terminator. The string is
  // replaced only when the field reports an edit.
  const size_t n = std::min(filter.size(), sizeof buffer - 1);
  filter.copy(buffer, n);
  buffer[n] = '\0';
  if (ImGui::InputTextWithHint("##channel_filter", "Search channels", buffer, sizeof buffer)) filter = buffer;
  if (app.catalog) {
    const auto& items = app.catalog->live.items;
    for (size_t position : rows) {
      // Positions past the end of the live items are skipped rather than indexed. The position is
      // also the row's ID, so rows with equal names stay distinct.
      if (position >= items.size()) continue;
      ImGui::PushID(static_cast<int>(position));
      if (ImGui::Selectable(items[position].name.c_str())) answer.chosen = position;
      ImGui::PopID();
    }
  }
  ImGui::End();
  return answer;
}
