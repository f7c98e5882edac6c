#include "ui/player/stats_window.hpp"

#include <imgui.h>

#include "ui/player/overlay.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/panels.hpp"

namespace {

constexpr float kTextSize = 12.5f;

void stats_grid_rows(std::span<const StatsRow> rows) {
  for (const auto& [name, value] : rows) {
    ImGui::TableNextColumn();
    label(name, TextStyle{kTextSize, palette::secondary_text});
    ImGui::TableNextColumn();
    label(value, TextStyle{kTextSize, IM_COL32_WHITE, FontFamily::Monospace});
  }
}

}  // namespace

void stream_stats_grid(std::span<const StatsRow> rows) {
  show_grid(GridSettings{"##stream stats grid", 2, ImVec2(14, 4)}, [&] { stats_grid_rows(rows); });
}

void stream_stats_window(std::span<const StatsRow> rows) {
  anchor_next_window(ImVec2(1, 0), ImVec2(-24, 100));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 185));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(12, 12));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 10);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::Begin("##stream stats", nullptr, kOverlayFlags | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoNav);
  ImGui::PopStyleVar(3);
  ImGui::PopStyleColor();
  stream_stats_grid(rows);
  ImGui::End();
}
