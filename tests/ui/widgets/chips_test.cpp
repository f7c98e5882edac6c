/*
 * Draws a selected and an unselected choice_chip side by side and checks that both are 28 px tall.
 * The selected chip must be filled with palette::button with white text, and the other with
 * raised_fill with icon-coloured text. Clicking the unselected chip must report the click and show
 * the hand cursor.
 */
#include "ui/widgets/chips.hpp"

#include <gtest/gtest.h>

#include "ui/widgets/palette.hpp"
#include "widget_host.hpp"

TEST(ChoiceChip, SelectedChipIsVioletAndEveryChipIsClickable) {
  WidgetHost host;
  Response selected, other;
  auto chips = [&] {
    selected = choice_chip("1\xC3\x97", true);
    ImGui::SameLine();
    other = choice_chip("1.25\xC3\x97", false);
  };
  // The mouse is parked off-screen so that no chip is hovered and each one shows its resting
  // colours.
  host.gui.io().MousePos = ImVec2(-100, -100);
  host.frame(chips);
  EXPECT_FLOAT_EQ(selected.max.y - selected.min.y, 28);
  EXPECT_FLOAT_EQ(other.max.y - other.min.y, 28);
  const Painted violet = painted(palette::button);
  EXPECT_NEAR(violet.min.x, selected.min.x, 0.51f);
  EXPECT_NEAR(violet.max.x, selected.max.x, 0.51f);
  const Painted raised = painted(palette::raised_fill);
  EXPECT_NEAR(raised.min.x, other.min.x, 0.51f);
  EXPECT_GT(painted(IM_COL32(255, 255, 255, 255)).count, 0);  // the selected chip's text
  EXPECT_GT(painted(palette::icon).count, 0);                 // the other chip's text

  bool clicked = false;
  host.click(ImVec2(other.min.x + 5, other.min.y + 14), [&] {
    chips();
    // The flag is OR-ed across every frame that host.click runs, so a click reported in any of
    // those frames counts.
    clicked = clicked || other.clicked;
  });
  EXPECT_TRUE(clicked);
  EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_Hand);
}
