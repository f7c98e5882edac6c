#pragma once
// The whole window's frame headless on a display tall enough that a screen's lowest parts need no
// scrolling.
#include "support/frame_harness.hpp"

struct FramedScreen : FramedApp {
  explicit FramedScreen(Store initial) : FramedApp(std::move(initial)) { gui.io().DisplaySize = ImVec2(1280, 1400); }
};
