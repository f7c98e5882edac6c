#pragma once
// The whole window's frame headless on a display tall enough that a screen's lowest parts need no
// scrolling, with clicks on the words a widget shows.
#include <memory>
#include <string_view>

#include "app/app_harness.hpp"
#include "app/fake_player.hpp"
#include "support/drawn_text.hpp"
#include "support/headless_imgui.hpp"

struct FramedScreen {
  HeadlessImGui gui{ImVec2(1280, 1400)};
  AppHarness h;
  App& app;

  explicit FramedScreen(Store initial) : app(h.start(std::move(initial))) {
    app.player_control = std::make_shared<FakePlayer>();
    h.forget_startup();
  }

  void frame() {
    gui.frame([&] { app.update(h.ctx); });
  }
  // Clicks the middle of `text` as the last frame drew it; false when it was not drawn.
  bool click_text(std::string_view text) {
    frame();
    const auto at = find_drawn(text);
    if (!at) return false;
    gui.click(at->centre(), [&] { app.update(h.ctx); });
    return true;
  }
  // Seconds from now until the earliest repaint one frame asked for.
  double next_repaint() {
    h.ctx.waker->take_deadline();
    frame();
    const auto deadline = h.ctx.waker->take_deadline();
    return deadline ? *deadline - h.gui_now : -1;
  }
};
