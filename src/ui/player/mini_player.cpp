#include "ui/player/mini_player.hpp"

#include <imgui.h>

#include "ui/player/overlay.hpp"
#include "ui/player/player_view.hpp"

MiniPlayerRequests mini_player_window(App& app, const Item& item, const PlaybackStatus& status,
                                      const PlayerSnapshot& values) {
  MiniPlayerRequests requests;
  anchor_next_window(ImVec2(1, 1), ImVec2(-20, -20));
  ImGui::SetNextWindowSize(ImVec2(340, 191.25f));
  ImGui::Begin("##mini_player", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
  ImVec2 min = ImGui::GetCursorScreenPos();
  ImVec2 avail = ImGui::GetContentRegionAvail();
  paint_video(app, min, ImVec2(min.x + avail.x, min.y + avail.y - 40));
  ImGui::SetCursorScreenPos(ImVec2(min.x, min.y + avail.y - 34));
  ImGui::TextUnformatted(item.name.c_str());
  ImGui::SameLine();
  ImGui::TextUnformatted(playback_status_text(status));
  ImGui::SameLine();
  requests.toggle_pause = ImGui::SmallButton(values.paused ? "\xE2\x96\xB6" : "\xE2\x8F\xB8");
  ImGui::SameLine();
  requests.stop = ImGui::SmallButton("\xE2\x8F\xB9");
  ImGui::SameLine();
  requests.open_player = ImGui::SmallButton("\xE2\x9B\xB6");
  ImGui::End();
  return requests;
}
