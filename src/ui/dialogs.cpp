/*
 * Draws four dialogs with ImGui inside the shared modal frame. Each body is a lambda passed to
 * show_modal that fills an answer record from this frame's clicks. Each function returns that
 * record with should_close copied from the frame's response, and the caller acts on it. The
 * subscription dialog edits the app's playlist form in place, one frame at a time.
 */
#include "ui/dialogs.hpp"

#include <imgui.h>

#include "app/app.hpp"
#include "ui/modal.hpp"

namespace {

// A text field over a std::string, with a fixed buffer: enough for the stand-in form.
void text_field(const char* label, std::string& text, ImGuiInputTextFlags flags = 0) {
  // The field shows at most the first 1023 bytes of the string. When ImGui reports an edit, the
  // whole string is replaced by the buffer's text.
  char buffer[1024];
  const size_t n = std::min(text.size(), sizeof buffer - 1);
  text.copy(buffer, n);
  buffer[n] = '\0';
  if (ImGui::InputText(label, buffer, sizeof buffer, flags)) text = buffer;
}

}  // namespace

DetailsModalAnswer show_details_modal(App&, const Item& item, float width) {
  DetailsModalAnswer answer;
  auto response = show_modal(ModalSettings{kDetailsModalId, width, kLargeModalMargin, kLargeModalRounding}, [&] {
    ImGui::TextUnformatted(item.name.c_str());
    ImGui::TextWrapped("%s", item.plot.c_str());
    answer.body_close = ImGui::Button("Close");
  });
  answer.should_close = response.should_close;
  return answer;
}

SubscriptionModalAnswer show_subscription_modal(App& app) {
  SubscriptionModalAnswer answer;
  auto response = show_modal(ModalSettings{kSubscriptionModalId, 520, kLargeModalMargin, kLargeModalRounding}, [&] {
    // With no form set, the body draws nothing and every answer stays false.
    if (!app.form) return;
    PlaylistForm& form = *app.form;
    // The radio buttons write 0, 1 or 2, which are cast straight to FormMode. Any mode other than
    // Login and Link shows the File field.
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
      text_field("Password", form.password, ImGuiInputTextFlags_Password);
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

ChoiceModalAnswer show_delete_playlist_modal(const std::string& name) {
  ChoiceModalAnswer answer;
  auto response = show_modal(ModalSettings{kDeletePlaylistModalId, 420, kSmallModalMargin, kSmallModalRounding}, [&] {
    ImGui::TextUnformatted("Remove this playlist?");
    ImGui::TextUnformatted(name.c_str());
    // confirmed stays empty while neither button is clicked, so the caller can tell "no answer
    // yet" from Cancel.
    if (ImGui::Button("Cancel")) answer.confirmed = false;
    ImGui::SameLine();
    if (ImGui::Button("Remove")) answer.confirmed = true;
  });
  answer.should_close = response.should_close;
  return answer;
}

ChoiceModalAnswer show_update_modal(const UpdateInfo& info, const DownloadProgressHandle& progress) {
  ChoiceModalAnswer answer;
  auto response = show_modal(ModalSettings{kUpdateModalId, 460, kSmallModalMargin, kSmallModalRounding}, [&] {
    ImGui::TextUnformatted(info.version.c_str());
    ImGui::TextWrapped("%s", info.notes.c_str());
    // Progress is read from the atomics on each frame. The bar stays empty until a total is known,
    // so it never divides by zero.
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
