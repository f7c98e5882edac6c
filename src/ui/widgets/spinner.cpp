#include "ui/widgets/spinner.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// The last frame a spinner showed in, per ImGui context. GUI thread only: the context lives there.
struct ShownIn {
  ImGuiContext* context = nullptr;
  int frame = -1;
};

ShownIn& shown_in() {
  thread_local ShownIn shown;
  return shown;
}

void note_shown(const ImDrawList& painter, ImVec2 centre, float size) {
  const ImRect square(centre.x - size / 2, centre.y - size / 2, centre.x + size / 2, centre.y + size / 2);
  if (!square.Overlaps(ImRect(painter.GetClipRectMin(), painter.GetClipRectMax()))) return;
  shown_in() = ShownIn{ImGui::GetCurrentContext(), ImGui::GetFrameCount()};
}

}  // namespace

bool spinner_shown_this_frame() {
  // Taken on reading: a context made after another was freed may get its address and frame count, and
  // must not inherit its spinner (tests make one context after another).
  const ShownIn shown = std::exchange(shown_in(), ShownIn{});
  return shown.context == ImGui::GetCurrentContext() && shown.frame == ImGui::GetFrameCount();
}

void paint_spinner(ImDrawList& painter, ImVec2 centre, float size, ImU32 colour, double time) {
  const float thickness = std::clamp(size / 8.0f, 1.5f, 3.0f);
  const float radius = size / 2.0f - thickness;
  if (radius <= 0) return;
  note_shown(painter, centre, size);
  constexpr double kTurn = 2.0 * std::numbers::pi;
  const double start = std::fmod(time, 1.0) * kTurn;
  // The arc grows and shrinks between a quarter and three quarters of a turn.
  const double sweep = kTurn * (0.5 + 0.25 * std::sin(time * std::numbers::pi));
  painter.PathArcTo(centre, radius, static_cast<float>(start), static_cast<float>(start + sweep), 24);
  painter.PathStroke(colour, 0, thickness);
}

void spinner(float size, ImU32 colour) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (window->SkipItems) return;
  const ImVec2 min = window->DC.CursorPos;
  const ImRect rect(min, ImVec2(min.x + size, min.y + size));
  ImGui::ItemSize(rect.GetSize());
  if (!ImGui::ItemAdd(rect, 0)) return;
  paint_spinner(*window->DrawList, rect.GetCenter(), size, colour, ImGui::GetTime());
}
