// The frame function: answers of background jobs first, then the window's contents.
#include <imgui.h>

#include "app/app.hpp"

// Worker answers and toast expiry come before drawing.
void App::update(GuiContext&) {
  drain_worker_messages();
  expire_toasts(gui_time());

  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->Pos);
  ImGui::SetNextWindowSize(viewport->Size);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0x0d, 0x07, 0x1d, 0xff));
  // Fills the main viewport without decorations; NoBringToFrontOnFocus keeps it behind other
  // windows.
  ImGui::Begin("##central", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  ImGui::End();
  ImGui::PopStyleColor();

  // While a load runs, repaint every half second; otherwise every twenty seconds.
  if (ctx.waker) ctx.waker->request_repaint_after(loading ? 0.5 : 20.0);
}
