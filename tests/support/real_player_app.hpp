#pragma once
// The App with the system's libmpv as its built-in player, drawing into a real window (Xvfb, Mesa's
// software renderer), with the test media served on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "support/app_harness.hpp"
#include "support/gl_window.hpp"
#include "support/real_player.hpp"
#include "support/test_media.hpp"
#include "support/wait_until.hpp"

// Starts the harness's App on `store` with the system's libmpv (silent audio) as its built-in player.
inline App& start_with_real_player(AppHarness& h, Store store = {}) {
  hold_system_libmpv();
  AppServices services = h.services(std::move(store));
  services.make_player = system_mpv_players();
  h.app = std::make_unique<App>(h.ctx, std::move(services));
  return *h.app;
}

// The window (its OpenGL context stays current: the player renders into it), the media server and the
// harness; a test starts the App with `start` and runs it frame by frame. The player is shut down
// before the App goes, as the program's close does.
class RealPlayerAppTest : public ::testing::Test {
 protected:
  RealPlayerAppTest(int width, int height) : window(width, height) {}

  void SetUp() override {
    hold_system_libmpv();
    ASSERT_TRUE(window.ok()) << window.error();
  }
  void TearDown() override {
    if (h.app && h.app->playback.player.mpv()) h.app->playback.player.mpv()->shutdown(true);
  }

  App& start(Store store = {}) { return start_with_real_player(h, std::move(store)); }
  App& app() { return *h.app; }

  // One frame of the App in the window; a fixture that draws its interface elsewhere says where.
  virtual void frame() {
    window.frame([&] { app().update(h.ctx); });
  }
  // Frames until `done` holds or `limit` passes; whether it held.
  bool frames_until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
    return ::frames_until([&] { frame(); }, done, limit);
  }

  GlWindow window;
  MediaServer server;
  AppHarness h;
};
