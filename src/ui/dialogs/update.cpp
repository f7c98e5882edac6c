#include "ui/dialogs/update.hpp"

#include <imgui.h>

ChoiceModalAnswer show_update_modal(const UpdateInfo& info, const DownloadProgressHandle& progress) {
  ChoiceModalAnswer answer;
  auto response = show_modal(ModalSettings{kUpdateModalId, 460, kSmallModalMargin, kSmallModalRounding}, [&] {
    ImGui::TextUnformatted(info.version.c_str());
    ImGui::TextWrapped("%s", info.notes.c_str());
    if (progress) {
      const double total = static_cast<double>(progress->total.load());
      const double done = static_cast<double>(progress->downloaded.load());
      ImGui::ProgressBar(total > 0 ? static_cast<float>(done / total) : 0.0f);
    }
    if (ImGui::Button("Later")) answer.confirmed = false;
    ImGui::SameLine();
    if (ImGui::Button("Install")) answer.confirmed = true;
  });
  answer.should_close = response.should_close;
  return answer;
}
