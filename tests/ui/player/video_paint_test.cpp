// The video put into a draw list by the real libmpv in a real window (Xvfb, Mesa's software renderer):
// it keeps to its rectangle and the draw list's clip rectangle, and what the list draws after it shows.
#include <gtest/gtest.h>
#include <imgui.h>

#include "support/real_player.hpp"
#include "ui/player/video_paint.hpp"

namespace {

using Kind = PlayerEvent::Kind;
using VideoPaint = PlayerWindowTest;

// ctest: own process
TEST_F(VideoPaint, TheVideoKeepsToTheClipRectangleAndLaterDrawingShows) {
  player().play(server.url("/live.ts"), "video");
  ASSERT_TRUE(pump([&](const auto& seen) { return has(Kind::FileLoaded)(seen) && player().frames_rendered() >= 3; }));
  double left_half = 0, right_half = 0, white_box = 0;
  window.frame(
      [&]() {
        ImDrawList& list = *ImGui::GetBackgroundDrawList();
        list.PushClipRect(ImVec2(100, 60), ImVec2(260, 300));  // the left half of the target
        paint_video(list, ImVec2(kVideoMin.x, kVideoMin.y), ImVec2(kVideoMax.x, kVideoMax.y), mpv.player);
        list.PopClipRect();
        list.AddRectFilled(ImVec2(500, 20), ImVec2(600, 60), IM_COL32_WHITE);
      },
      [&]() {
        left_half = lit_share(window.read_pixels(100, 100, 160, 240));
        right_half = lit_share(window.read_pixels(262, 100, 158, 240));
        white_box = lit_share(window.read_pixels(500, kHeight - 60, 100, 40));
      });
  EXPECT_GT(left_half, 0.5);
  EXPECT_EQ(right_half, 0.0);
  EXPECT_EQ(white_box, 1.0);
}

}  // namespace
