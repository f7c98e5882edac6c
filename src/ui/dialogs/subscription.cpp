#include "ui/dialogs/subscription.hpp"

#include <imgui.h>

#include "ui/dialogs/modal.hpp"
#include "ui/widgets/text_field.hpp"

SubscriptionModalAnswer show_subscription_modal(PlaylistForm& form) {
  SubscriptionModalAnswer answer;
  auto response = show_modal(ModalSettings{kSubscriptionModalId, 520, kLargeModalMargin, kLargeModalRounding}, [&] {
    int mode = static_cast<int>(form.mode);
    ImGui::RadioButton("Login", &mode, 0);
    ImGui::SameLine();
    ImGui::RadioButton("Link", &mode, 1);
    ImGui::SameLine();
    ImGui::RadioButton("File", &mode, 2);
    form.mode = static_cast<FormMode>(mode);
    if (form.mode == FormMode::Login) {
      text_field("Server", form.server);
      text_field("Username", form.username);
      text_field("Password", form.password, nullptr, ImGuiInputTextFlags_Password);
    } else if (form.mode == FormMode::Link) {
      text_field("Link", form.link);
    } else {
      text_field("File", form.file);
    }
    text_field("Name", form.name);
    if (form.error) ImGui::TextUnformatted(form.error->c_str());
    answer.cancelled = ImGui::Button("Cancel");
    ImGui::SameLine();
    answer.submitted = ImGui::Button("Save");
  });
  answer.should_close = response.should_close;
  return answer;
}
