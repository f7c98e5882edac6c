#pragma once
// An App driven frame by frame inside a headless ImGui context, with a stand-in player.
#include <memory>
#include <string_view>

#include "ui/widgets/input.hpp"
#include "support/app_harness.hpp"
#include "support/drawn_text.hpp"
#include "support/fake_player.hpp"
#include "support/headless_imgui.hpp"
#include "support/temp_home.hpp"

struct FramedApp {
  TempHome home;
  HeadlessImGui gui;
  AppHarness h;
  App& app;
  std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>();

  explicit FramedApp(Store initial = {}, bool with_player = true) : app(h.start(std::move(initial))) {
    if (with_player) app.playback.player = BuiltInPlayer::stand_in(player);
    h.forget_startup();
  }

  void frame() {
    gui.frame([&] { app.update(h.ctx); });
  }
  // Seconds from now until the earliest repaint the last frame asked for.
  double next_repaint() {
    h.ctx.waker->take_deadline();
    frame();
    auto deadline = h.ctx.waker->take_deadline();
    return deadline ? *deadline - h.gui_now : -1;
  }
  // Clicks `text` at its `click_point` after a frame; false when it is not drawn.
  bool click_text(std::string_view text) {
    frame();
    return ::click_text(gui, text, [&] { app.update(h.ctx); });
  }
  void press(Key key) {
    gui.io().KeysDown[static_cast<int>(key)] = true;
    frame();
    gui.io().KeysDown[static_cast<int>(key)] = false;
    frame();
  }
  void play_live(std::string name = "Channel One", std::string url = "http://tv.example/live/u/p/1.ts") {
    Item item = make_item(Kind::Live, std::move(name));
    item.url = std::move(url);
    app.play_item(item, "");
  }
};
