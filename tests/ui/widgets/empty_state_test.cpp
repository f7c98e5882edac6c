/*
 * Checks that empty_state's first item sits 30 px below the origin in a 100 px tall area and 180
 * px below it in a 1000 px one. The title, drawn in palette::text, must be centred across the 500
 * px width, and the hint, drawn in secondary_text, must lie below the title.
 */
#include "ui/widgets/empty_state.hpp"

#include <gtest/gtest.h>

#include "ui/widgets/palette.hpp"
#include "widget_host.hpp"

TEST(EmptyState, StartsLowerInTallerAreasAndCentresItsTexts) {
  struct Case {
    float height;
    float offset;
  };
  for (Case c : {Case{100, 30}, Case{1000, 180}}) {
    SCOPED_TRACE(c.height);
    WidgetHost host;
    host.size = ImVec2(500, c.height);
    ImVec2 top{};
    host.frame([&] {
      empty_state("\xF0\x9F\x94\x8D", "Nothing matches \xE2\x80\x9Cxyz\xE2\x80\x9D",
                  "Check the spelling, or try a shorter word.");
      top = ImGui::GetItemRectMin();
    });
    EXPECT_FLOAT_EQ(top.y - host.origin.y, c.offset);
    // The title, in the text colour, is centred in the area.
    const Painted title = painted(palette::text);
    ASSERT_GT(title.count, 0);
    // The host is 500 px wide, so the title's midpoint must be within 3 px of origin.x + 250.
    EXPECT_NEAR((title.min.x + title.max.x) / 2, host.origin.x + 250, 3.0f);
    const Painted hint = painted(palette::secondary_text);
    EXPECT_GT(hint.min.y, title.max.y);
  }
}
