/*
 * Asks before a playlist is deleted: a bold question naming it, a note that its favorites and
 * watch history go with it, and Cancel and Delete buttons. The Delete button is filled with the
 * danger colour, inside the shared choice dialog.
 */
#include "ui/dialogs/removal.hpp"

#include <imgui.h>

#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"

namespace {

// The body's width; show_choice_modal adds the small margin on both sides, so the window is 448
// wide.
constexpr float kContentWidth = 400;

}  // namespace

void delete_playlist_dialog(const std::string& name, ChoiceModalAnswer& answer) {
  wrapped_label("Delete \xE2\x80\x9C" + name + "\xE2\x80\x9D?", TextStyle{19, palette::text, FontFamily::Bold});
  add_space(4);
  wrapped_label("Its favorites and watch history will be removed too. You can add it again later.",
                TextStyle{kBodySize, palette::secondary_text});
  add_space(18);
  choice_buttons("Cancel", "Delete", palette::danger, answer);
}

ChoiceModalAnswer show_delete_playlist_modal(const std::string& name) {
  return show_choice_modal(kDeletePlaylistModalId, kContentWidth,
                           [&](ChoiceModalAnswer& answer) { delete_playlist_dialog(name, answer); });
}
