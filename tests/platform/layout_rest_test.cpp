/*
 * Drives LayoutRest through a headless ImGui context: after each frame, after_frame tells whether
 * one more frame should be drawn because the layout may still be moving. The first test shows a
 * new child list settling within a few frames once its scroll bar appears. The second test shows
 * that a layout which changes every frame gets exactly LayoutRest::kMaxFrames extra frames.
 */
#include "platform/layout_rest.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "support/headless_imgui.hpp"

namespace {

// A fixed page that, once `filled`, holds a list taller than itself in a child area.
void page(bool filled, bool* bar_shown = nullptr) {
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(400, 300));
  ImGui::Begin("page", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
  if (filled) {
    ImGui::BeginChild("list");
    for (int i = 0; i < 40; ++i) ImGui::Text("Row %d", i);
    // ScrollbarY is read from ImGui's internal data for the child window while that window is
    // current.
    if (bar_shown) *bar_shown = ImGui::GetCurrentWindow()->ScrollbarY;
    ImGui::EndChild();
  }
  ImGui::End();
}

}  // namespace

TEST(LayoutRest, NewContentIsDrawnUntilItsScrollBarShows) {
  HeadlessImGui gui;
  LayoutRest rest;
  gui.frame([] { page(false); });
  EXPECT_TRUE(rest.after_frame()) << "the first frame of all";
  gui.frame([] { page(false); });
  EXPECT_FALSE(rest.after_frame()) << "the same layout again";

  // A message brings the list: its first frame has no bar yet.
  bool bar = true;
  gui.frame([&] { page(true, &bar); });
  EXPECT_FALSE(bar);
  int frames = 1;
  // The cap of 20 keeps an after_frame that never returns false from looping forever; frames also
  // counts the first filled frame, drawn above.
  while (rest.after_frame() && frames < 20) {
    gui.frame([&] { page(true, &bar); });
    ++frames;
  }
  EXPECT_TRUE(bar) << "at rest the list shows its bar";
  EXPECT_LE(frames, 4);
  gui.frame([&] { page(true, &bar); });
  EXPECT_FALSE(rest.after_frame()) << "nothing moves any more";
}

TEST(LayoutRest, ALayoutThatNeverRestsGetsAFewFramesOnly) {
  HeadlessImGui gui;
  LayoutRest rest;
  int asked = 0;
  for (int i = 0; i < 50; ++i) {
    gui.frame([i] {
      // The width alternates between 100 and 101, so the window's size never settles.
      ImGui::SetNextWindowSize(ImVec2(100.0f + static_cast<float>(i % 2), 100));
      ImGui::Begin("flicker", nullptr, ImGuiWindowFlags_NoSavedSettings);
      ImGui::End();
    });
    asked += rest.after_frame() ? 1 : 0;
  }
  EXPECT_EQ(asked, LayoutRest::kMaxFrames);
}
