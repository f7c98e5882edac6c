/*
 * Tests that QuickClicks holds mouse button events noted with timestamps before a frame and passes
 * them to Dear ImGui through before_frame, one edge per frame, so that a quick press and release
 * between slow frames each get a frame of their own. Double clicks are judged by the noted press
 * times rather than by frame lengths. Each test first runs one ordinary frame through Started.
 */
#include "platform/quick_clicks.hpp"

#include <gtest/gtest.h>

#include "support/headless_imgui.hpp"

namespace {

// The default is_down: no button is physically held, as when every event came before the frame.
bool nothing_down(int) { return false; }

struct ButtonProbe {
  bool down = false;
  bool pressed = false;
  bool released = false;
  bool double_clicked = false;
};

// One frame `dt` seconds after the one before, the left button as the latch shows it.
ButtonProbe run_frame(HeadlessImGui& gui, QuickClicks& clicks, float dt,
                      const std::function<bool(int)>& is_down = nothing_down) {
  // before_frame runs before gui.frame so that the latched button state is already in io when Dear
  // ImGui reads it.
  clicks.before_frame(gui.io(), is_down);
  ButtonProbe probe;
  gui.frame(
      [&]() {
        probe.down = ImGui::IsMouseDown(ImGuiMouseButton_Left);
        probe.pressed = ImGui::IsMouseClicked(ImGuiMouseButton_Left);
        probe.released = ImGui::IsMouseReleased(ImGuiMouseButton_Left);
        probe.double_clicked = ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
      },
      dt);
  return probe;
}

// One full click at `at`: the press, then the release 50 ms later.
void click(QuickClicks& clicks, double at) {
  clicks.note(ImGuiMouseButton_Left, true, at);
  clicks.note(ImGuiMouseButton_Left, false, at + 0.05);
}

struct Started {
  HeadlessImGui gui;
  QuickClicks clicks;
  Started() {
    gui.io().MousePos = ImVec2(200, 150);
    // One ordinary frame with the mouse inside the window, so the clicks in each test follow a
    // started frame.
    run_frame(gui, clicks, 1.0f / 60.0f);
  }
};

}  // namespace

TEST(QuickClicks, DoubleClickBetweenTwoSlowFramesIsSeenAsOne) {
  Started s;
  click(s.clicks, 10.0);
  click(s.clicks, 10.15);
  // Four edges wait here, and each frame takes one: press, release, press, release.
  const ButtonProbe first = run_frame(s.gui, s.clicks, 0.5f);
  EXPECT_TRUE(first.pressed);
  EXPECT_FALSE(first.double_clicked);
  EXPECT_TRUE(run_frame(s.gui, s.clicks, 0.5f).released);
  const ButtonProbe second = run_frame(s.gui, s.clicks, 0.5f);
  EXPECT_TRUE(second.pressed);
  // The presses came 0.15 s apart by their noted times, so the second counts as a double click
  // although a 0.5 s frame lies between them.
  EXPECT_TRUE(second.double_clicked);
  EXPECT_TRUE(s.clicks.pending()) << "the last release still waits for its frame";
  EXPECT_TRUE(run_frame(s.gui, s.clicks, 0.5f).released);
  EXPECT_FALSE(s.clicks.pending());
  const ButtonProbe after = run_frame(s.gui, s.clicks, 0.5f);
  EXPECT_FALSE(after.down || after.pressed || after.released);
}

TEST(QuickClicks, DoubleClicksAreToldByWhenThePressesCame) {
  struct Case {
    double second_click;  // seconds after the first
    float frame_time;
    bool twice_in_one_wait;  // both clicks before the first frame, or one before each frame
    bool double_clicked;
  };
  Started s;
  double at = 10.0;
  // Presses 0.2 s apart with 0.5 s frames make a double click; presses 0.6 s apart never do,
  // whether both clicks wait together or one comes before each 1/60 s frame.
  for (const Case& c : {Case{0.2, 0.5f, false, true}, Case{0.6, 1.0f / 60.0f, true, false},
                        Case{0.6, 1.0f / 60.0f, false, false}}) {
    // Each case begins 10 s after the one before, so its first press cannot pair with the last
    // press of the previous case.
    at += 10.0;
    click(s.clicks, at);
    if (c.twice_in_one_wait) click(s.clicks, at + c.second_click);
    EXPECT_TRUE(run_frame(s.gui, s.clicks, c.frame_time).pressed);
    if (!c.twice_in_one_wait) click(s.clicks, at + c.second_click);
    EXPECT_TRUE(run_frame(s.gui, s.clicks, c.frame_time).released);
    const ButtonProbe second = run_frame(s.gui, s.clicks, c.frame_time);
    EXPECT_TRUE(second.pressed);
    EXPECT_EQ(second.double_clicked, c.double_clicked) << c.second_click << " s, " << c.frame_time << " s frames";
    run_frame(s.gui, s.clicks, 1.0f);  // the last release
  }
}

TEST(QuickClicks, AHeldButtonStaysDownUntilItsRelease) {
  Started s;
  // Reports the left button as physically held, so the press stays down in the frames after it.
  auto held = [](int button) { return button == ImGuiMouseButton_Left; };
  s.clicks.note(ImGuiMouseButton_Left, true, 10.0);
  EXPECT_TRUE(run_frame(s.gui, s.clicks, 0.5f, held).pressed);
  for (int frame = 0; frame < 3; ++frame) {
    const ButtonProbe probe = run_frame(s.gui, s.clicks, 0.5f, held);
    EXPECT_TRUE(probe.down);
    EXPECT_FALSE(probe.pressed);
  }
  s.clicks.note(ImGuiMouseButton_Left, false, 12.0);
  // The release noted at 12 s, with nothing held, shows in the next frame.
  EXPECT_TRUE(run_frame(s.gui, s.clicks, 0.5f).released);
}
