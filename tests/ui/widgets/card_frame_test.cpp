/*
 * Tests show_frame, which draws a card around a body callback and returns the card's rectangle.
 * The first test uses a full-width look. It checks that the body gets the host width minus both
 * horizontal margins and starts one margin in from the origin. It checks that the card is as tall
 * as one line of text plus the vertical margins, that its fill is drawn before the body's text,
 * and that the content region is restored afterwards. The second test chains two content-sized
 * frames with SameLine and sends a click inside the first frame's margin to click_area_over.
 */
#include "ui/widgets/card_frame.hpp"

#include <gtest/gtest.h>

#include "ui/widgets/palette.hpp"
#include "ui/widgets/interaction.hpp"
#include "ui/widgets/labels.hpp"
#include "widget_host.hpp"

TEST(CardFrame, FullWidthFrameGivesItsBodyTheInnerWidthAndPaintsBeneathIt) {
  WidgetHost host;
  host.size = ImVec2(618, 300);
  FrameLook look{.margin_x = 16, .margin_y = 16, .fill = palette::window_fill, .outline = palette::stroke,
                 .rounding = 12, .full_width = true};
  float body_width = 0;
  ImVec2 body_at{};
  FrameRect rect{};
  float after_y = 0;
  host.frame([&] {
    rect = show_frame(look, [&] {
      body_at = ImGui::GetCursorScreenPos();
      body_width = ImGui::GetContentRegionAvail().x;
      label("No subscription yet, or need help?", TextStyle{kBodySize, palette::text, FontFamily::Bold});
    });
    after_y = ImGui::GetCursorScreenPos().y;
  });
  // A width of 618 with margin_x 16 on each side leaves 618 - 32 = 586 for the body.
  EXPECT_FLOAT_EQ(body_width, 618 - 32);
  EXPECT_FLOAT_EQ(body_at.x, host.origin.x + 16);
  EXPECT_FLOAT_EQ(body_at.y, host.origin.y + 16);
  EXPECT_FLOAT_EQ(rect.max.x - rect.min.x, 618);
  // One bold line at kBodySize, with margin_y above and below it, gives a height of 16 + kBodySize
  // + 16.
  EXPECT_FLOAT_EQ(rect.max.y - rect.min.y, 16 + kBodySize + 16);
  // The next item starts 8 px below the frame's bottom edge.
  EXPECT_FLOAT_EQ(after_y, rect.max.y + 8);
  const Painted fill = painted(palette::window_fill), text = painted(palette::text);
  ASSERT_GT(fill.count, 0);
  ASSERT_GT(text.count, 0);
  EXPECT_LT(fill.first, text.first);  // the frame lies beneath its body
  EXPECT_GT(painted(palette::stroke).count, 0);

  // After the frame the window's content region is the whole width again.
  float right_before = 0, right_after = 0;
  host.frame([&] {
    right_before = ImGui::GetContentRegionMax().x;
    // An empty body still draws a frame, so this pass only checks that show_frame gives back the
    // content region it narrowed for the body.
    show_frame(look, [] {});
    right_after = ImGui::GetContentRegionMax().x;
  });
  EXPECT_FLOAT_EQ(right_after, right_before);
}

TEST(CardFrame, ContentSizedFramesSitSideBySideAndSenseClicksOverTheirWholeRectangle) {
  WidgetHost host;
  const FrameLook chip{.margin_x = 16, .margin_y = 8, .fill = palette::field_fill, .outline = palette::stroke,
                       .rounding = 10};
  FrameRect first{}, second{};
  int clicks = 0;
  auto draw = [&] {
    first = show_frame(chip, [] { label("TV CODE", TextStyle{11, palette::muted_text, FontFamily::Bold}); });
    if (click_area_over(ImGui::GetID("code"), first.min, first.max).clicked) ++clicks;
    ImGui::SameLine(0, 12);
    second = show_frame(chip, [] { label("PIN", TextStyle{11, palette::muted_text, FontFamily::Bold}); });
  };
  host.frame(draw);
  // SameLine(0, 12) places the second frame exactly 12 px right of the first, on the same top
  // edge.
  EXPECT_FLOAT_EQ(second.min.x, first.max.x + 12);
  EXPECT_FLOAT_EQ(second.min.y, first.min.y);
  // Without full_width, the frame shrinks to fit its short caption, well under 120 px.
  EXPECT_LT(first.max.x - first.min.x, 120);
  host.click(ImVec2(first.min.x + 3, first.max.y - 3), draw);  // in the margin, off the caption
  EXPECT_EQ(clicks, 1);
}
