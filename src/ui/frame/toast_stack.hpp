#pragma once
// Draws the toasts stacked in the window's lower right corner, above everything else.
#include <imgui.h>

#include <span>
#include <string_view>

// One toast as drawn: its message and the colour of its dot.
struct ToastLine {
  std::string_view text;
  ImU32 dot = 0;
  std::string_view name = {};  // a name quoted inside `text`, cut first when the message is too long
};

// How far the stack is lifted above the usual 22 px while the mini player holds the corner.
inline constexpr float kToastLiftOverMiniPlayer = 253.25f;

// Toasts oldest first, top to bottom, in one area anchored 22 px left of and 22 + `lift` px above the
// window's lower right corner. The area is on the topmost layer and takes no input.
void toast_stack(std::span<const ToastLine> toasts, float lift);
