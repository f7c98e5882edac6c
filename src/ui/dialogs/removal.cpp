#include "ui/dialogs/removal.hpp"

#include <imgui.h>

ChoiceModalAnswer show_delete_playlist_modal(const std::string& name) {
  ChoiceModalAnswer answer;
  auto response = show_modal(ModalSettings{kDeletePlaylistModalId, 420, kSmallModalMargin, kSmallModalRounding}, [&] {
    ImGui::TextUnformatted("Remove this playlist?");
    ImGui::TextUnformatted(name.c_str());
    if (ImGui::Button("Cancel")) answer.confirmed = false;
    ImGui::SameLine();
    if (ImGui::Button("Remove")) answer.confirmed = true;
  });
  answer.should_close = response.should_close;
  return answer;
}
