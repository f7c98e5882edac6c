/*
 * Draws every modal dialog through show_modal, which opens the popup on the first frame it is
 * asked for, centres and styles it, and runs the caller's body inside it. It then passes a
 * backdrop click to modal_should_close, which decides whether the dialog closes. show_choice_modal
 * wraps show_modal for two-button questions and hands the answer struct to the body, so that
 * choice_buttons can fill it. dismiss_modal and backdrop_fading_in read the toolkit's internal
 * popup stack and dim ratio, which is why the internal header is included.
 */
#include "ui/dialogs/modal.hpp"

#include <imgui_internal.h>

#include "ui/widgets/buttons.hpp"
#include "ui/widgets/input.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/row_layout.hpp"

ModalResponse show_modal(const ModalSettings& settings, const std::function<void()>& body) {
  ModalResponse response;
  // The click that opens a dialog (a button's release) must not count as a click on its backdrop.
  const bool opened_now = !ImGui::IsPopupOpen(settings.id);
  if (opened_now) ImGui::OpenPopup(settings.id);
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  // A width of 0 leaves the width free, so AlwaysAutoResize fits the contents; the height of 0
  // always lets the window grow to its contents.
  if (settings.width > 0) ImGui::SetNextWindowSize(ImVec2(settings.width, 0));
  // These pushes must come before BeginPopupModal, which reads them as the window begins. They are
  // popped right after it, so the body draws with the normal style.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(settings.margin, settings.margin));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, settings.rounding);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
  ImGui::PushStyleColor(ImGuiCol_PopupBg, palette::window_fill);
  ImGui::PushStyleColor(ImGuiCol_Border, palette::stroke);
  ImGui::PushStyleColor(ImGuiCol_ModalWindowDimBg, palette::rgb(0x000000, 170));
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                      ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize;
  const bool open = ImGui::BeginPopupModal(settings.id, nullptr, kFlags);
  ImGui::PopStyleColor(3);
  ImGui::PopStyleVar(3);
  // When the popup is not open, neither the body nor EndPopup runs; EndPopup is paired only with a
  // BeginPopupModal that returned true.
  if (!open) return response;
  body();
  // The backdrop is everything outside the dialog; a click there counts only while no popup of the
  // dialog's own is open above it.
  const ImGuiWindow* window = ImGui::GetCurrentWindow();
  const bool own_popup_open = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId);
  // Both the press position and the release position must lie outside the dialog. A drag that
  // starts inside, such as selecting text, and ends on the backdrop therefore does not close it.
  const bool backdrop_clicked = !opened_now && clicked(0) && !own_popup_open && !window->Rect().Contains(ImGui::GetIO().MousePos) &&
                                !window->Rect().Contains(ImGui::GetIO().MouseClickedPos[0]);
  response.should_close = modal_should_close(settings.id, backdrop_clicked);
  // Closing from inside the popup makes IsPopupOpen false on the next frame, so a further
  // show_modal call opens the dialog afresh.
  if (response.should_close) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
  return response;
}

bool backdrop_fading_in() {
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  // DimBgRatio climbs towards 1 while the topmost modal's backdrop darkens; a value below 1 with a
  // modal open means more frames are needed.
  return ImGui::GetTopMostPopupModal() != nullptr && g.DimBgRatio < 1.0f;
}

void dismiss_modal(const char* id) {
  ImGuiContext& g = *ImGui::GetCurrentContext();
  // GetID hashes the id with the current window's ID stack, as opening inside a window does. The
  // call must therefore run under the same ID stack as show_modal, or the ids won't match and
  // nothing closes.
  const ImGuiID popup_id = g.CurrentWindow ? ImGui::GetID(id) : ImHashStr(id);
  for (int level = 0; level < g.OpenPopupStack.Size; ++level) {
    if (g.OpenPopupStack[level].PopupId == popup_id) {
      // This closes that popup and every popup above it; false keeps focus from moving to the
      // window underneath.
      ImGui::ClosePopupToLevel(level, false);
      return;
    }
  }
}

void choice_buttons(const char* decline, const char* confirm, ImU32 confirm_fill, ChoiceModalAnswer& answer) {
  ButtonLook look = secondary_button_look();
  look.text_colour = IM_COL32(255, 255, 255, 255);
  look.fill = confirm_fill;
  // Both buttons are measured with their own looks before drawing, so align_right can start the
  // row where both end flush at the right edge.
  align_right(row_width({button_width(decline, secondary_button_look()), button_width(confirm, look)}));
  // Only a click sets confirmed; a frame with no click leaves it empty, so a caller can tell "no
  // answer yet" apart from cancel.
  if (secondary_button(decline)) answer.confirmed = false;
  ImGui::SameLine();
  if (styled_button(confirm, look)) answer.confirmed = true;
}

ChoiceModalAnswer show_choice_modal(const char* id, float content_width,
                                    const std::function<void(ChoiceModalAnswer&)>& body) {
  ChoiceModalAnswer answer;
  // The margin is added on both sides so the body keeps content_width, e.g. 400 + 2 × 24 = 448.
  const ModalSettings settings{id, content_width + 2 * kSmallModalMargin, kSmallModalMargin, kSmallModalRounding};
  answer.should_close = show_modal(settings, [&] { body(answer); }).should_close;
  return answer;
}
