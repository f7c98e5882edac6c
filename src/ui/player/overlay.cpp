/*
 * Places the next ImGui window with the chosen corner pinned to the same viewport corner plus an
 * offset, every frame.
 */
#include "ui/player/overlay.hpp"

void anchor_next_window(ImVec2 corner_pivot, ImVec2 offset) {
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImVec2 at(viewport->Pos.x + corner_pivot.x * viewport->Size.x + offset.x,
            viewport->Pos.y + corner_pivot.y * viewport->Size.y + offset.y);
  ImGui::SetNextWindowPos(at, ImGuiCond_Always, corner_pivot);
}
