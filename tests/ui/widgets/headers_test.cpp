/*
 * Tests section_header. With a link caption, the cursor must end 17 + 8 + 6 px below the origin,
 * the link must be drawn in secondary_text flush with the right edge, and only a click on the link
 * may return true, with the hand cursor shown. Without a link, nothing is drawn in secondary_text
 * and the header never returns true.
 */
#include "ui/widgets/headers.hpp"

#include <gtest/gtest.h>

#include "ui/widgets/palette.hpp"
#include "widget_host.hpp"

TEST(SectionHeader, LinkAtTheRightEndIsTheOnlyClickablePart) {
  WidgetHost host;
  host.size = ImVec2(700, 300);
  bool clicked = false;
  float after_y = 0;
  auto with_link = [&] {
    // The result is OR-ed across the frames of each host.click, so a click reported in any of them
    // is kept.
    clicked = section_header("Continue watching", "See all") || clicked;
    after_y = ImGui::GetCursorScreenPos().y;
  };
  host.frame(with_link);
  // Title 17 px, the usual 8 px of spacing, then 6 px more.
  EXPECT_FLOAT_EQ(after_y, host.origin.y + 17 + 8 + 6);
  const Painted link = painted(palette::secondary_text);
  ASSERT_GT(link.count, 0);
  // The link's right end must lie within 2 px of the host's right edge.
  EXPECT_NEAR(link.max.x, host.origin.x + host.size.x, 2.0f);

  host.click(ImVec2(host.origin.x + 10, host.origin.y + 8), with_link);  // on the title
  EXPECT_FALSE(clicked);
  host.click(ImVec2(link.max.x - 4, (link.min.y + link.max.y) / 2), with_link);
  EXPECT_TRUE(clicked);
  EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_Hand);

  // Without a link: only the title, never true.
  bool clicked_without = false;
  auto without_link = [&] { clicked_without = section_header("Top rated movies") || clicked_without; };
  host.click(ImVec2(link.max.x - 4, (link.min.y + link.max.y) / 2), without_link);
  host.click(ImVec2(host.origin.x + 10, host.origin.y + 8), without_link);
  EXPECT_FALSE(clicked_without);
  EXPECT_EQ(painted(palette::secondary_text).count, 0);
}
