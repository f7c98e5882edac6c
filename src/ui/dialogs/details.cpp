#include "ui/dialogs/details.hpp"

#include <imgui.h>

#include "ui/dialogs/modal.hpp"

DetailsModalAnswer show_details_modal(const Item& item, float width) {
  DetailsModalAnswer answer;
  auto response = show_modal(ModalSettings{kDetailsModalId, width, kLargeModalMargin, kLargeModalRounding}, [&] {
    ImGui::TextUnformatted(item.name.c_str());
    ImGui::TextWrapped("%s", item.plot.c_str());
    answer.body_close = ImGui::Button("Close");
  });
  answer.should_close = response.should_close;
  return answer;
}
