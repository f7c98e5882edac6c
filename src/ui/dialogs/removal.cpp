#include "ui/dialogs/removal.hpp"

#include <imgui.h>

#include "ui/widgets/buttons.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/row_layout.hpp"

namespace {

constexpr float kContentWidth = 400;

void delete_dialog_buttons(ChoiceModalAnswer& answer) {
  ButtonLook remove;
  remove.text_colour = IM_COL32(255, 255, 255, 255);
  remove.fill = palette::danger;
  remove.rounding = 9;
  remove.min_size = ImVec2(0, 36);
  const char* cancel = "Cancel";
  const char* confirm = "Delete";
  align_right(row_width({button_width(cancel, secondary_button_look()), button_width(confirm, remove)}));
  if (secondary_button(cancel)) answer.confirmed = false;
  ImGui::SameLine();
  if (styled_button(confirm, remove)) answer.confirmed = true;
}

}  // namespace

void delete_playlist_dialog(const std::string& name, ChoiceModalAnswer& answer) {
  wrapped_label("Delete \xE2\x80\x9C" + name + "\xE2\x80\x9D?", TextStyle{19, palette::text, FontFamily::Bold});
  add_space(4);
  wrapped_label("Its favorites and watch history will be removed too. You can add it again later.",
                TextStyle{kBodySize, palette::secondary_text});
  add_space(18);
  delete_dialog_buttons(answer);
}

ChoiceModalAnswer show_delete_playlist_modal(const std::string& name) {
  ChoiceModalAnswer answer;
  const ModalSettings settings{kDeletePlaylistModalId, kContentWidth + 2 * kSmallModalMargin, kSmallModalMargin,
                               kSmallModalRounding};
  auto response = show_modal(settings, [&] { delete_playlist_dialog(name, answer); });
  answer.should_close = response.should_close;
  return answer;
}
