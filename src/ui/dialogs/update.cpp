/*
 * Draws the update offer inside a choice modal: a title, the offered and running versions,
 * optional notes, then either the Later and Install now buttons or a progress bar.
 * `show_update_modal` hands the download handle's current pointer to `update_dialog` on every
 * frame. The buttons therefore disappear in the first frame that a download handle is set.
 * `download_shown` turns the byte counts into the bar's fraction and text.
 */
#include "ui/dialogs/update.hpp"

#include <imgui.h>

#include <algorithm>

#include "platform/build_config.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"

namespace {

// Fixed content width of the update modal, passed to `show_choice_modal`.
constexpr float kContentWidth = 420;

void download_progress(const DownloadProgress& progress) {
  // Each counter is read once per frame, and `download_shown` works from those two values.
  const DownloadShown shown = download_shown(progress.downloaded.load(), progress.total.load());
  ImGui::PushStyleColor(ImGuiCol_PlotHistogram, palette::button);
  // Width -1 stretches the bar across the available width. The empty overlay leaves the bar
  // without text of its own, so the centred text drawn below is the only label.
  ImGui::ProgressBar(shown.fraction, ImVec2(-1.0f, 0), "");
  ImGui::PopStyleColor();
  // The bar's text is drawn over it without a format string.
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  // Centres the text on the bar's rectangle: a bar spanning x 0 to 400 with text 100 wide puts the
  // text at x 150.
  const ImVec2 size = ImGui::CalcTextSize(shown.text.c_str());
  ImGui::GetWindowDrawList()->AddText(ImVec2((min.x + max.x - size.x) / 2, (min.y + max.y - size.y) / 2),
                                      palette::text, shown.text.c_str());
  label("The app closes and the installer opens when the download finishes.", TextStyle{12.5f, palette::muted_text});
}

}  // namespace

DownloadShown download_shown(uint64_t received, uint64_t total) {
  // A zero total also keeps the division below from dividing by zero.
  if (total == 0) return DownloadShown{0.0f, "Downloading\xE2\x80\xA6"};
  // Whole percentages by integer division; what arrives beyond the announced total shows 100.
  __extension__ typedef unsigned __int128 Wide;  // received × 100 must not wrap for huge files
  // Integer division rounds down, so only received ≥ total reaches 100. For example, 512 of 1024
  // gives 51200 / 1024 = 50 (fraction 0.5, "50%"), and 1023 of 1024 gives 99.
  const uint64_t whole = received >= total ? 100 : static_cast<uint64_t>(Wide(received) * 100 / total);
  return DownloadShown{static_cast<float>(whole) / 100.0f, "Downloading\xE2\x80\xA6 " + std::to_string(whole) + "%"};
}

void update_dialog(const UpdateInfo& info, const DownloadProgress* progress, ChoiceModalAnswer& answer) {
  label("Update available", TextStyle{19, palette::text, FontFamily::Bold});
  add_space(4);
  const std::string ready = std::string("KALDORA VIEW ") + info.version + " is ready (you have " +
                            std::string(build_config::product_version()) + ").";
  wrapped_label(ready, TextStyle{kBodySize, palette::secondary_text});
  if (!info.notes.empty()) {
    add_space(6);
    wrapped_label(info.notes, TextStyle{13, palette::muted_text});
  }
  add_space(18);
  if (progress) {
    download_progress(*progress);
  } else {
    // The buttons only set `answer`; the caller acts on it after the modal is drawn.
    choice_buttons("Later", "Install now", palette::button, answer);
  }
}

ChoiceModalAnswer show_update_modal(const UpdateInfo& info, const DownloadProgressHandle& progress) {
  // The lambda captures by reference and is called within `show_choice_modal`, while `info` and
  // `progress` are still alive.
  return show_choice_modal(kUpdateModalId, kContentWidth,
                           [&](ChoiceModalAnswer& answer) { update_dialog(info, progress.get(), answer); });
}
