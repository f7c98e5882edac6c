/*
 * Draws the statistics overlay as plain label and value rows in a window that takes no input.
 */
#include "ui/player/stream_stats.hpp"

#include <imgui.h>

#include "ui/player/overlay.hpp"

void stream_stats_window(std::span<const std::pair<std::string, std::string>> rows) {
  anchor_next_window(ImVec2(1, 0), ImVec2(-24, 100));
  ImGui::Begin("##stream_stats", nullptr, kOverlayFlags | ImGuiWindowFlags_NoInputs);
  for (const auto& [label, value] : rows) {
    ImGui::TextUnformatted(label.c_str());
    // Every value starts 110 px from the window's left edge, lining the values up in one column.
    ImGui::SameLine(110);
    ImGui::TextUnformatted(value.c_str());
  }
  ImGui::End();
}
