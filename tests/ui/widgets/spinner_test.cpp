/*
 * Draws spinners in headless frames and checks their square item size, what they paint in the
 * accent colour, their hover state and the per-frame note that a spinner could be seen. The note
 * is read through spinner_shown_this_frame, and the last test shows that reading it clears it, so
 * each case reads it once, right after its own frame.
 */
#include "ui/widgets/spinner.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "ui/widgets/palette.hpp"
#include "widget_host.hpp"

TEST(Spinner, TakesItsSquareTurnsAndCarriesAHoverText) {
  WidgetHost host;
  ImVec2 min{}, max{};
  bool hovered = false;
  auto draw = [&] {
    spinner(18, palette::accent);
    min = ImGui::GetItemRectMin();
    max = ImGui::GetItemRectMax();
    hovered = ImGui::IsItemHovered();
  };
  host.frame(draw);
  EXPECT_FLOAT_EQ(max.x - min.x, 18);
  EXPECT_FLOAT_EQ(max.y - min.y, 18);
  const Painted first = painted(palette::accent);
  ASSERT_GT(first.count, 0);
  EXPECT_GE(first.min.x, min.x - 1);
  EXPECT_LE(first.max.x, max.x + 1);

  // A frame with nothing in it moves the clock on by 0.3 s, so the arc of the next frame has
  // turned and its painted bounds differ from the first.
  host.gui.frame([] {}, 0.3f);  // time passes
  // An offset of 9, 9 from the corner is the middle of the 18 px square.
  host.hover(ImVec2(min.x + 9, min.y + 9), draw);
  EXPECT_TRUE(hovered);
  const Painted later = painted(palette::accent);
  EXPECT_FALSE(later.min.x == first.min.x && later.min.y == first.min.y && later.max.x == first.max.x &&
               later.max.y == first.max.y);

  // Too small to draw an arc: still an item, nothing painted.
  host.frame([&] { spinner(2, palette::accent); });
  EXPECT_EQ(painted(palette::accent).count, 0);
}

TEST(Spinner, TellsTheFrameItWasShownWhereItCanBeSeen) {
  WidgetHost host;
  struct Case {
    const char* what;
    std::function<void()> body;
    bool shown;
  };
  const Case cases[] = {
      {"a spinner", [] { spinner(18, palette::accent); }, true},
      {"the arc alone",
       [] { paint_spinner(*ImGui::GetWindowDrawList(), ImVec2(100, 100), 22, palette::accent, ImGui::GetTime()); },
       true},
      {"nothing", [] {}, false},
      {"too small to draw", [] { spinner(2, palette::accent); }, false},
      {"outside the visible area",
       [] {
         ImDrawList& painter = *ImGui::GetWindowDrawList();
         // The clip covers only 0..50 while the arc is centred at 300, so none of it is visible
         // and the frame must not count it as shown.
         painter.PushClipRect(ImVec2(0, 0), ImVec2(50, 50));
         paint_spinner(painter, ImVec2(300, 300), 22, palette::accent, ImGui::GetTime());
         painter.PopClipRect();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.frame(c.body);
    EXPECT_EQ(spinner_shown_this_frame(), c.shown);
  }
}

// The note is taken by the frame's question, so that it never outlives that frame: an ImGui context
// made after another was freed may get its address and frame count.
TEST(Spinner, TheNoteIsTakenByTheFramesQuestion) {
  WidgetHost host;
  host.frame([] { spinner(18, palette::accent); });
  EXPECT_TRUE(spinner_shown_this_frame());
  // No frame runs between the two reads, so the second is false only because the first took the
  // note.
  EXPECT_FALSE(spinner_shown_this_frame());
}
