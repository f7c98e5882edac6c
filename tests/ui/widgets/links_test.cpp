/*
 * Tests link. At rest, it draws accent text with the arrow cursor. When hovered, it adds more
 * accent-coloured shapes (the underline) and shows the hand cursor. A click returns clicked, and a
 * caller-given size and colour are used for the drawing.
 */
#include "ui/widgets/links.hpp"

#include <gtest/gtest.h>

#include "ui/widgets/palette.hpp"
#include "widget_host.hpp"

TEST(Link, AccentTextUnderlinedOnlyWhileHovered) {
  WidgetHost host;
  Response r;
  auto draw = [&] { r = link("Check for updates"); };
  // The mouse is parked off-screen so the first frame shows the resting look.
  host.gui.io().MousePos = ImVec2(-100, -100);
  host.frame(draw);
  const int resting = painted(palette::accent).count;
  EXPECT_GT(resting, 0);
  EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_Arrow);

  host.hover(ImVec2(r.min.x + 10, r.min.y + 5), draw);
  EXPECT_GT(painted(palette::accent).count, resting);  // the underline
  EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_Hand);

  bool clicked = false;
  host.click(ImVec2(r.min.x + 10, r.min.y + 5), [&] { clicked = link("Check for updates").clicked || clicked; });
  EXPECT_TRUE(clicked);

  // A colour of the caller's (the chat link is green).
  host.frame([&] { link("\xF0\x9F\x92\xAC  WhatsApp +1 555 0100", 13, palette::success); });
  EXPECT_GT(painted(palette::success).count, 0);
}
