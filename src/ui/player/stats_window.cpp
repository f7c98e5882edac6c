#include "ui/player/stats_window.hpp"

#include <imgui.h>

#include "ui/player/overlay.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/panels.hpp"
#include "ui/widgets/text_galley.hpp"

namespace {

constexpr float kTextSize = 12.5f;
// A value wider than this (a codec's long name, such as "h264 (H.264 / AVC / MPEG-4 AVC / MPEG-4 part
// 10)") wraps inside its column, and past a few rows ends with "…": the panel keeps a bounded width and
// every row stays on its background.
constexpr float kValueWidth = 260;
constexpr size_t kValueRows = 3;

void stats_grid_rows(std::span<const StatsRow> rows) {
  for (const auto& [name, value] : rows) {
    ImGui::TableNextColumn();
    label(name, TextStyle{kTextSize, palette::secondary_text});
    ImGui::TableNextColumn();
    place_galley(*lay_out_text(value, font(FontFamily::Monospace, kTextSize), kTextSize, IM_COL32_WHITE, kValueWidth,
                               kValueRows));
  }
}

}  // namespace

void stream_stats_grid(std::span<const StatsRow> rows) {
  show_grid(GridSettings{"##stream stats grid", 2, ImVec2(14, 4)}, [&] { stats_grid_rows(rows); });
}

void stream_stats_window(std::span<const StatsRow> rows) {
  anchor_next_window(ImVec2(1, 0), ImVec2(-24, 100));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 185));
  // A 1 px outline in the stroke colour, which the panel's own look does not have: over a letterbox the
  // translucent black is black, and without an edge the rows there seem to run past the panel.
  ImGui::PushStyleColor(ImGuiCol_Border, palette::stroke);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(12, 12));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 10);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1);
  ImGui::Begin("##stream stats", nullptr, kOverlayFlags | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoNav);
  ImGui::PopStyleVar(3);
  ImGui::PopStyleColor(2);
  stream_stats_grid(rows);
  ImGui::End();
}
