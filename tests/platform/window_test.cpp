#include "platform/window.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/program_runner.hpp"
#include "support/temp_home.hpp"

using namespace std::chrono_literals;

namespace {

WindowOptions small_window() {
  WindowOptions options;
  options.title = "window test";
  options.width = 320;
  options.height = 200;
  options.min_width = 100;
  options.min_height = 100;
  return options;
}

// Once the loop has gone to sleep, another thread asks for a repaint; the frame it brings closes the
// window. Every frame asks for a repaint a day away, which the loop takes only when it goes to sleep:
// that repaint taken with no frame since shows the loop asleep, where only the wake-up can reach it.
class WakeProbe final : public GuiApp {
 public:
  explicit WakeProbe(bool& woken) : woken_(woken) {}
  void update(GuiContext& ctx) override {
    if (repaint_sent_) {
      woken_ = true;
      ctx.viewport.close();
      return;
    }
    ctx.waker->request_repaint_after(86400.0);
    ++frames_;
    if (thread_started_) return;
    thread_started_ = true;
    std::thread([waker = ctx.waker, sent = &repaint_sent_, frames = &frames_]() {
      for (;;) {
        const int seen = frames->load();
        if (!waker->deadline_pending() && frames->load() == seen) break;
        std::this_thread::sleep_for(10ms);
      }
      *sent = true;
      waker->request_repaint();
    }).detach();
  }
  void on_exit() override {}

 private:
  bool& woken_;
  bool thread_started_ = false;
  std::atomic<bool> repaint_sent_{false};
  std::atomic<int> frames_{0};
};

}  // namespace

TEST(WindowLoop, RepaintFromAnotherThreadWakesTheLoop) {
  bool woken = false;
  auto error = run_window("window test", small_window(),
                          [&](GuiContext&) { return std::make_unique<WakeProbe>(woken); });
  ASSERT_FALSE(error) << *error;
  EXPECT_TRUE(woken);
}

TEST(ProgramWindow, OpensAtItsSizeAndClosesOnSigterm) {
  TempHome home;
  ProgramRunner program({{"HOME", home.path().string()}, {"KALDORA_DATA_DIR", home.data_dir().string()}});
  auto window = program.wait_for_window(30s);
  ASSERT_TRUE(window) << "no window titled KALDORA VIEW";
  std::this_thread::sleep_for(500ms);
  auto size = program.window_size(*window);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->first, 1280);
  EXPECT_EQ(size->second, 740);
  // The first frames may still be on their way under a software renderer: look until the fill shows.
  const auto shot = artifact_dir() / "window-start.png";
  std::optional<std::string> centre;
  // The central panel's left margin: the screen inside it (welcome, without a playlist) draws elsewhere.
  for (int attempt = 0; attempt < 20 && centre != "13,7,29"; ++attempt) {
    ASSERT_TRUE(program.screenshot(*window, shot));
    centre = pixel_at(shot, 250, 720);
    if (centre != "13,7,29") std::this_thread::sleep_for(250ms);
  }
  EXPECT_EQ(centre, std::optional<std::string>("13,7,29")) << "the central panel fill #0d071d";
  // The exit runs the leak check, which takes a while on a machine busy with other tests.
  EXPECT_EQ(program.stop(SIGTERM, 30s), std::optional<int>(0));
}
