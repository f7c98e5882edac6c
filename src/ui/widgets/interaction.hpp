#pragma once
// What every clickable custom widget shares: a rectangle that senses clicks, the pointing hand while
// hovered, hover texts, and the theme's outline for a hovered or pressed widget.
#include <imgui.h>

#include <string_view>

// What the user did with a widget in this frame, and where it is.
struct Response {
  bool clicked = false;  // released over it with the primary button, or activated by the keyboard
  bool hovered = false;
  bool held = false;     // pressed and not released yet
  ImVec2 min, max;

  explicit operator bool() const { return clicked; }
};

// Lays out a rectangle of `size` at the cursor that senses clicks under `id`. The pointer becomes the
// pointing hand while it is over the rectangle.
Response click_area(ImGuiID id, ImVec2 size);
// The same over a rectangle that is already laid out (a frame around other widgets).
Response click_area_over(ImGuiID id, ImVec2 min, ImVec2 max);

// Shows `text` as the hover text of the last widget while the pointer rests on it (untrusted text is
// fine: it is never a format string). A text wider than `kHoverTextWidth` wraps onto more lines.
inline constexpr float kHoverTextWidth = 380;
void hover_text(std::string_view text);

// The theme's outline of an interactive widget: none at rest, 1 px hover stroke while hovered, 1 px
// button colour while pressed.
void paint_state_outline(ImDrawList& painter, const Response& response, float rounding);
