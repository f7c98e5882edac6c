/*
 * Draws the add-or-edit subscription form inside the large modal and reports submit, cancel or
 * close through the answer. The PlaylistForm it edits belongs to the caller and keeps its text and
 * error across frames. Three tabs set form.mode, which chooses the link, login or file fields; the
 * optional name field, any error line and the buttons follow in every mode. Fields with a byte
 * limit pass their edit result to say_refusal, so a refused paste is reported at once. Enter
 * pressed while the dialog is drawn counts as submitting, the same as the confirm button.
 */
#include "ui/dialogs/subscription.hpp"

#include <imgui.h>

#include <algorithm>

#include "provider/m3u_import.hpp"
#include "text/utf8_text.hpp"
#include "ui/dialogs/modal.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/card_frame.hpp"
#include "ui/widgets/input.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/row_layout.hpp"
#include "ui/widgets/text_field.hpp"

namespace {

constexpr float kContentWidth = 480;
constexpr float kModalMargin = kLargeModalMargin;
constexpr float kRowHeight = 34;  // the password and file rows
constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);

void caption(const char* text) { label(text, TextStyle{13, palette::icon}); }

// A one-line field over `width` (the rest of the row when 0) with the form's inner margins and its
// hint in the muted colour; `height` above the usual one grows the top and bottom margins. A field with
// a `longest` length (0: none) takes no more bytes than that and tells when it refused a paste.
BoundedEdit form_field(const char* id, std::string& text, const char* hint, float width = 0, float height = 0,
                       ImGuiInputTextFlags flags = 0, size_t longest = 0) {
  // A taller row centres body text with a vertical padding of (height − kBodySize) / 2, never less
  // than 8; without a height the padding is 8.
  const float margin_y = height > 0 ? std::max(8.0f, (height - kBodySize) / 2.0f) : 8.0f;
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10, margin_y));
  ImGui::PushStyleColor(ImGuiCol_TextDisabled, palette::muted_text);
  // -1 makes the field fill the rest of the row.
  ImGui::SetNextItemWidth(width > 0 ? width : -1.0f);
  // Without a limit the plain text_field is used, and refused is always false.
  const BoundedEdit edit = longest > 0 ? bounded_text_field(id, text, longest, hint, flags)
                                       : BoundedEdit{text_field(id, text, hint, flags), false};
  ImGui::PopStyleColor();
  ImGui::PopStyleVar();
  return edit;
}

// A refused paste says why at once, in the words a submission would use (the field keeps its text);
// the next change the field takes makes that sentence stale, and it goes.
void say_refusal(const BoundedEdit& edit, std::optional<std::string>& error, const char* refusal) {
  // Only the refusal's own sentence is cleared on a change, so an error from a failed submission
  // stays while the user edits.
  if (edit.refused) {
    error = refusal;
  } else if (edit.changed && error && *error == refusal) {
    error.reset();
  }
}

struct Tab {
  const char* label;
  FormMode mode;
};
constexpr Tab kTabs[] = {{"Your link", FormMode::Link}, {"Login", FormMode::Login}, {"File", FormMode::File}};

void subscription_tabs(PlaylistForm& form) {
  FrameLook look;
  look.margin_x = look.margin_y = 4;
  look.fill = palette::field_fill;
  look.rounding = 10;
  look.full_width = true;
  show_frame(look, [&] {
    const float inner = ImGui::GetContentRegionAvail().x;
    // Three equal buttons share the inner width less two 4-pixel gaps; the max keeps the width at
    // least 1 in a very narrow frame.
    const float width = std::max(1.0f, (inner - 8) / 3);
    bool first = true;
    for (const Tab& tab : kTabs) {
      if (!first) ImGui::SameLine(0, 4);
      first = false;
      const bool current = form.mode == tab.mode;
      ButtonLook button;
      button.text_colour = current ? kWhite : palette::secondary_text;
      // An unselected tab has a transparent fill, so the frame's field colour shows through.
      button.fill = current ? palette::button : IM_COL32(0, 0, 0, 0);
      button.rounding = 7;
      button.min_size = ImVec2(width, 32);
      button.padding = ImVec2(0, 6);
      if (styled_button(tab.label, button)) {
        form.mode = tab.mode;
        // Switching tabs clears any error, because it may describe the other mode's fields.
        form.error.reset();
      }
    }
  });
}

void password_field(PlaylistForm& form) {
  const float width = ImGui::GetContentRegionAvail().x;
  // 44 pixels are left beside the field for the eye button; the Password flag hides the text until
  // show_password is set.
  form_field("##password", form.password, "Your password", width - 44, kRowHeight,
             form.show_password ? 0 : ImGuiInputTextFlags_Password);
  ImGui::SameLine();
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + 1);
  if (icon_button("\xF0\x9F\x91\x81", form.show_password ? "Hide password" : "Show password")) {
    form.show_password = !form.show_password;
  }
}

void playlist_file_field(PlaylistForm& form, const FileChooser& choose_file) {
  const float width = ImGui::GetContentRegionAvail().x;
  form_field("##file", form.file, "/home/you/TV/playlist.m3u", width - 96, kRowHeight);
  ImGui::SameLine();
  ButtonLook browse = secondary_button_look();
  browse.min_size = ImVec2(88, kRowHeight);
  browse.padding = ImVec2(8, 6);
  // With no chooser set, Browse does nothing. A chosen path goes through utf8_lossy, so the field
  // always holds valid UTF-8.
  if (styled_button("Browse\xE2\x80\xA6", browse) && choose_file) {
    if (std::optional<std::string> chosen = choose_file(playlist_file_request())) form.file = utf8_lossy(*chosen);
  }
}

void mode_fields(PlaylistForm& form, const FileChooser& choose_file) {
  switch (form.mode) {
    case FormMode::Login:
      caption("Server address");
      say_refusal(form_field("##server", form.server, "http://server-address:port", 0, 0, 0, kLongestAddress),
                  form.error, kServerTooLong);
      add_space(6);
      caption("Username");
      form_field("##username", form.username, "Your username");
      add_space(6);
      caption("Password");
      password_field(form);
      break;
    case FormMode::Link: {
      caption("Your KALDORA link");
      say_refusal(form_field("##link", form.link, "Paste the link from WhatsApp here", 0, 0, 0, kLongestAddress),
                  form.error, kLinkTooLong);
      // A link too long to be saved is not one (and is not read through on every frame). While a refused
      // paste's error shows, the text kept in the field is not praised beside it.
      const bool refused = form.error && *form.error == kLinkTooLong;
      // Only the link's text is checked here; it is not saved or validated until the form is
      // submitted.
      if (!refused && form.link.size() <= kLongestAddress && parse_xtream_link(form.link)) {
        add_space(4);
        label("\xE2\x9C\x94  Link recognized: you'll get live TV, movies, series and the TV guide.",
              TextStyle{13, palette::success});
      }
      break;
    }
    case FormMode::File:
      caption("Playlist file");
      playlist_file_field(form, choose_file);
      break;
  }
}

void form_error_line(const std::string& error) {
  FrameLook look;
  look.margin_x = look.margin_y = 10;
  look.fill = palette::rgb(0x38181e);
  look.rounding = 8;
  look.full_width = true;
  show_frame(look, [&] { wrapped_label("\xE2\x9A\xA0  " + error, TextStyle{kBodySize, palette::rgb(0xffaab0)}); });
}

void form_buttons(const PlaylistForm& form, bool& submitted, bool& cancelled) {
  // The confirm label follows form.editing; both labels are measured before drawing so the row
  // ends at the right edge.
  const char* confirm = form.editing ? "Save changes" : "Start watching";
  const char* cancel = "Cancel";
  align_right(row_width({button_width(cancel, secondary_button_look()), button_width(confirm, primary_button_look())}));
  if (secondary_button(cancel)) cancelled = true;
  ImGui::SameLine();
  if (primary_button(confirm)) submitted = true;
}

}  // namespace

FileDialogRequest playlist_file_request() {
  return FileDialogRequest{"Choose a playlist file", "Playlists", {"m3u", "m3u8", "txt"}};
}

void subscription_dialog(PlaylistForm& form, bool& submitted, bool& cancelled, const FileChooser& choose_file) {
  label(form.editing ? "Edit subscription" : "Add your subscription", TextStyle{22, palette::text, FontFamily::Bold});
  wrapped_label("Use the details we sent you on WhatsApp after you subscribed.", TextStyle{kBodySize, palette::secondary_text});
  add_space(14);
  subscription_tabs(form);
  add_space(14);
  mode_fields(form, choose_file);
  add_space(6);
  caption("Name (optional)");
  form_field("##name", form.name, "KALDORA VIEW");
  if (form.error) {
    add_space(10);
    form_error_line(*form.error);
  }
  add_space(18);
  form_buttons(form, submitted, cancelled);
  // Enter submits even while a field has focus, so pressing it in the last field sends the form.
  if (key_pressed(Key::Enter) || key_pressed(Key::KeypadEnter)) submitted = true;
}

SubscriptionModalAnswer show_subscription_modal(PlaylistForm& form, const FileChooser& choose_file) {
  SubscriptionModalAnswer answer;
  // The window is 480 + 2 × 26 = 532 wide, with the large modal's margin and rounding.
  const ModalSettings settings{kSubscriptionModalId, kContentWidth + 2 * kModalMargin, kModalMargin, kLargeModalRounding};
  auto response = show_modal(settings, [&] { subscription_dialog(form, answer.submitted, answer.cancelled, choose_file); });
  answer.should_close = response.should_close;
  return answer;
}
