#pragma once
// Modal dialogs: centred over a dimmed backdrop that takes the pointer, one shared frame. A click on the
// backdrop, or Escape while the dialog is the topmost one and no popup is open, asks to close it.
#include <imgui.h>

#include <functional>
#include <optional>

struct ModalSettings {
  const char* id;
  float width = 0;       // 0 = as wide as the contents
  float margin = 24;     // inner margin
  float rounding = 16;   // corner radius
};

// The details window and the subscription form; the removal confirmation and the update offer.
inline constexpr float kLargeModalMargin = 26, kLargeModalRounding = 18;
inline constexpr float kSmallModalMargin = 24, kSmallModalRounding = 16;

struct ModalResponse {
  bool should_close = false;
};

// Shows the modal with `body` this frame (opening it when it is not open yet).
ModalResponse show_modal(const ModalSettings& settings, const std::function<void()>& body);

// True while a dialog is open and its backdrop is still darkening (the toolkit fades it in over a few
// frames): the frame asks for repaints until it is done.
bool backdrop_fading_in();

// Closes the modal `id` when it is still open although its dialog is no longer shown (its window closed
// from inside, or its record went away), so that it stops taking the pointer.
void dismiss_modal(const char* id);

// The answer of a dialog with two choices (the removal question, the update offer).
struct ChoiceModalAnswer {
  bool should_close = false;
  std::optional<bool> confirmed;  // remove / install = true; cancel / later = false; none = no answer yet
};

// A choice dialog's two buttons at the right: `decline` in the secondary look, then `confirm` filled
// with `confirm_fill`; a click sets `answer.confirmed`.
void choice_buttons(const char* decline, const char* confirm, ImU32 confirm_fill, ChoiceModalAnswer& answer);

// Shows the choice dialog `id`, `content_width` wide inside the small modal's margin and rounding;
// `body` lays it out and records the choice.
ChoiceModalAnswer show_choice_modal(const char* id, float content_width,
                                    const std::function<void(ChoiceModalAnswer&)>& body);
