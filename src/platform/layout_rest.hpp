#pragma once
// Tells when the toolkit's layout has come to rest. Dear ImGui sizes a window from what was laid out in
// it the frame before: a window that appears, or whose content changes size, shows its scroll bars and
// its final size one or two frames later, and what sits beside a scroll bar moves by the bar's width.
// Without those frames the half-made layout would stay on screen until the next input.
#include <cstdint>

class LayoutRest {
 public:
  // Frames asked for in a row at most, so that a layout that never rests (a scroll bar that comes and
  // goes) does not keep the loop busy.
  static constexpr int kMaxFrames = 6;

  // Called after each frame of the current ImGui context, before the next one starts: whether that
  // frame's layout (the windows shown, their places, sizes, content sizes, scroll bars and scroll
  // offsets) differs from the frame before's, so that one more frame is due.
  bool after_frame();

 private:
  uint64_t last_ = 0;   // the last frame's layout, hashed
  int moving_ = 0;      // frames in a row whose layout moved
};
