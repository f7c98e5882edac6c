#include "platform/quick_keys.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "support/headless_imgui.hpp"

namespace {

// Nothing is physically down: the events all came before the frame.
bool nothing_down(int) { return false; }

struct KeyProbe {
  bool pressed = false;
  bool down = false;
  bool ctrl = false;
};

KeyProbe run_frame(HeadlessImGui& gui, QuickKeys& keys, int key, const std::function<bool(int)>& is_down) {
  keys.before_frame(gui.io(), is_down);
  KeyProbe probe;
  gui.frame([&]() {
    probe.pressed = ImGui::IsKeyPressed(key, false);
    probe.down = ImGui::IsKeyDown(key);
    probe.ctrl = ImGui::GetIO().KeyCtrl;
  });
  return probe;
}

}  // namespace

TEST(QuickKeys, TapBetweenFramesIsSeenForOneFrameThenReleased) {
  HeadlessImGui gui;
  QuickKeys keys;
  keys.note(GLFW_KEY_I, true);
  keys.note(GLFW_KEY_I, false);  // the backend has already set the key up again

  const KeyProbe first = run_frame(gui, keys, GLFW_KEY_I, nothing_down);
  EXPECT_TRUE(first.pressed);
  const KeyProbe second = run_frame(gui, keys, GLFW_KEY_I, nothing_down);
  EXPECT_FALSE(second.down);
  const KeyProbe third = run_frame(gui, keys, GLFW_KEY_I, nothing_down);
  EXPECT_FALSE(third.pressed);
}

TEST(QuickKeys, ControlTappedWithALetterCountsAsHeld) {
  HeadlessImGui gui;
  QuickKeys keys;
  for (int key : {GLFW_KEY_LEFT_CONTROL, GLFW_KEY_F}) keys.note(key, true);
  for (int key : {GLFW_KEY_F, GLFW_KEY_LEFT_CONTROL}) keys.note(key, false);

  const KeyProbe first = run_frame(gui, keys, GLFW_KEY_F, nothing_down);
  EXPECT_TRUE(first.pressed);
  EXPECT_TRUE(first.ctrl);
  EXPECT_FALSE(run_frame(gui, keys, GLFW_KEY_F, nothing_down).ctrl);
}

TEST(QuickKeys, KeysHeldOrPressedAgainAreLeftToTheWindowSystem) {
  HeadlessImGui gui;
  QuickKeys keys;
  // Held across frames: the latch never touches it, whatever the events before.
  gui.io().KeysDown[GLFW_KEY_SPACE] = true;
  EXPECT_TRUE(run_frame(gui, keys, GLFW_KEY_SPACE, nothing_down).down);
  EXPECT_TRUE(run_frame(gui, keys, GLFW_KEY_SPACE, nothing_down).down);

  // Tapped, then pressed and held before the frame after: it stays down.
  keys.note(GLFW_KEY_A, true);
  keys.note(GLFW_KEY_A, false);
  EXPECT_TRUE(run_frame(gui, keys, GLFW_KEY_A, nothing_down).pressed);
  gui.io().KeysDown[GLFW_KEY_A] = true;
  keys.note(GLFW_KEY_A, true);
  EXPECT_TRUE(run_frame(gui, keys, GLFW_KEY_A, [](int key) { return key == GLFW_KEY_A; }).down);
  EXPECT_TRUE(run_frame(gui, keys, GLFW_KEY_A, [](int key) { return key == GLFW_KEY_A; }).down);
}
