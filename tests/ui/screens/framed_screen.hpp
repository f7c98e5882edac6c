#pragma once
// The whole window's frame headless on a display tall enough that a screen's lowest parts need no
// scrolling, with clicks on the words a widget shows.
#include <string_view>

#include "support/frame_harness.hpp"
#include "support/drawn_text.hpp"

struct FramedScreen : FramedApp {
  explicit FramedScreen(Store initial) : FramedApp(std::move(initial)) { gui.io().DisplaySize = ImVec2(1280, 1400); }

  // Clicks the middle of `text` as the last frame drew it; false when it was not drawn.
  bool click_text(std::string_view text) {
    frame();
    return ::click_text(gui, text, [&] { app.update(h.ctx); });
  }
};
