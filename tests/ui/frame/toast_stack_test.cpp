#include "ui/frame/toast_stack.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "support/headless_imgui.hpp"
#include "ui/widgets/fonts.hpp"
#include "ui/widgets/palette.hpp"

namespace {

ImGuiWindow* toast_window() { return ImGui::FindWindowByName("##toasts"); }

// Draws the stack for a few frames, so that the auto-sized area has settled.
void settle(HeadlessImGui& gui, const std::vector<ToastLine>& toasts, float lift) {
  for (int i = 0; i < 3; ++i) gui.frame([&] { toast_stack(toasts, lift); });
}

}  // namespace

TEST(ToastStack, AnchoredAtTheCornerAndLiftedOverTheMiniPlayer) {
  HeadlessImGui gui;
  std::vector<ToastLine> toasts{{"Playlist saved", palette::success}};
  settle(gui, toasts, 0);
  ImGuiWindow* window = toast_window();
  ASSERT_NE(window, nullptr);
  // ImGui places windows on whole pixels.
  EXPECT_NEAR(window->Pos.x + window->Size.x, 1280 - 22, 1.0);
  EXPECT_NEAR(window->Pos.y + window->Size.y, 740 - 22, 1.0);
  settle(gui, toasts, kToastLiftOverMiniPlayer);
  EXPECT_NEAR(window->Pos.y + window->Size.y, 740 - 22 - 253.25, 1.0);
  EXPECT_TRUE(window->Flags & ImGuiWindowFlags_NoInputs);
  EXPECT_TRUE(window->Flags & ImGuiWindowFlags_Tooltip);  // the topmost layer
}

TEST(ToastStack, OldestOnTopSixPixelsApartAndWrappedAt380) {
  HeadlessImGui gui;
  auto stack_height = [&](const std::vector<ToastLine>& toasts) {
    settle(gui, toasts, 0);
    return toast_window()->Size.y;
  };
  const float one = stack_height({{"first", palette::accent}});
  const float two = stack_height({{"first", palette::accent}, {"second", palette::success}});
  EXPECT_GE(one, 11 + 16 + 11 + 6.0f);  // margins, the dot's cell, the gap after the frame
  EXPECT_LE(one, 11 + 20 + 11 + 6.0f);
  EXPECT_FLOAT_EQ(two, 2 * one);

  std::string spaced;
  for (int i = 0; i < 40; ++i) spaced += "wrap me ";
  std::vector<ToastLine> toasts{{"first", palette::accent},
                                {"second", palette::success},
                                {spaced, palette::danger},
                                {"Sleep timer: playback paused", palette::warning}};
  settle(gui, toasts, 0);
  ImGuiWindow* window = toast_window();
  EXPECT_LE(window->Size.x, 380.0f);
  EXPECT_GT(window->Size.y, 4 * one + 2 * (one - 6 - 22));  // the long message took several lines
  // The dots, found by colour, run from the oldest toast at the top to the newest at the bottom.
  auto dot_y = [&](ImU32 colour) {
    const ImDrawList* list = window->DrawList;
    for (int i = 0; i < list->VtxBuffer.Size; ++i) {
      if (list->VtxBuffer[i].col == colour) return list->VtxBuffer[i].pos.y;
    }
    return -1.0f;
  };
  const float ys[] = {dot_y(palette::accent), dot_y(palette::success), dot_y(palette::danger),
                      dot_y(palette::warning)};
  EXPECT_GT(ys[0], 0);
  for (int i = 1; i < 4; ++i) EXPECT_LT(ys[i - 1], ys[i]);
  EXPECT_NEAR(ys[1] - ys[0], one, 1.0);
}

// A message from outside may quote megabytes: the toast lays out eight rows of it at most, the last one
// ending with "…", and the whole stack keeps its 380 px.
TEST(ToastStack, AHugeMessageTakesEightRowsAtMost) {
  HeadlessImGui gui;
  std::string huge = "Added \xE2\x80\x9C";
  for (int i = 0; huge.size() < (10u << 20); ++i) huge += "word" + std::to_string(i % 10) + " ";
  std::vector<ToastLine> toasts{{huge, palette::accent}};
  settle(gui, toasts, 0);
  ImGuiWindow* window = toast_window();
  ASSERT_NE(window, nullptr);
  EXPECT_LE(window->Size.x, 380.0f);
  EXPECT_LE(window->Size.y, 11 + 8 * kBodySize + 11 + 6 + 1);
  EXPECT_GE(window->Size.y, 11 + 7 * kBodySize + 11 + 6);
  // Only the shown rows were drawn: a few thousand vertices, not the message's ten million characters.
  EXPECT_LT(window->DrawList->VtxBuffer.Size, 8 * 4 * 100);
}
