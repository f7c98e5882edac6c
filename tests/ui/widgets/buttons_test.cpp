/*
 * Draws each button widget in a WidgetHost and checks its size, hover flag, pointing-hand cursor,
 * tooltip and click handling, then the colours that a primary and a styled button paint. The host
 * runs a frame around a drawing callback, and hover and click run that callback with the pointer
 * placed. painted(colour) reports the extent, the count and the first draw position of a colour in
 * the last frame.
 */
#include "ui/widgets/buttons.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui/widgets/palette.hpp"
#include "widget_host.hpp"

namespace {

ImVec2 centre(const Response& r) { return ImVec2((r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2); }
ImVec2 size_of(const Response& r) { return ImVec2(r.max.x - r.min.x, r.max.y - r.min.y); }

// The host calls draw once per frame. min_size.x is a lower bound on the width, min_size.y is the
// exact height, and has_hover_text says whether hovering must show a tooltip.
struct ButtonCase {
  const char* name;
  std::function<Response()> draw;
  ImVec2 min_size;
  bool has_hover_text;
};

}  // namespace

TEST(Buttons, SizesHoverTextsAndPointingHand) {
  const ButtonCase cases[] = {
      {"primary", [] { return primary_button("\xE2\x96\xB6   Play"); }, {0, 36}, false},
      {"secondary", [] { return secondary_button("\xF0\x9F\x93\x8B  Copy link"); }, {0, 36}, false},
      {"icon", [] { return icon_button("\xF0\x9F\x97\x91", "Delete playlist"); }, {32, 32}, true},
      {"round 26", [] { return round_icon_button("\xE2\x8F\xB8", "Pause  (Space)", 26); }, {48, 44}, true},
      {"round 18", [] { return round_icon_button("\xE2\x9C\x96", "Stop and close the player", 18); }, {40, 36}, true},
  };
  WidgetHost host;
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    Response rest;
    // The pointer is parked outside the window, so the first frame shows the resting state.
    host.gui.io().MousePos = ImVec2(-100, -100);
    host.frame([&] { rest = c.draw(); });
    EXPECT_GE(size_of(rest).x, c.min_size.x);
    EXPECT_FLOAT_EQ(size_of(rest).y, c.min_size.y);
    EXPECT_FALSE(rest.hovered);
    EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_Arrow);
    EXPECT_FALSE(tooltip_shown());

    Response hovered;
    host.hover(centre(rest), [&] { hovered = c.draw(); });
    EXPECT_TRUE(hovered.hovered);
    EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_Hand);
    EXPECT_EQ(tooltip_shown(), c.has_hover_text);
    // Hovering never changes the size.
    EXPECT_FLOAT_EQ(size_of(hovered).x, size_of(rest).x);
    EXPECT_FLOAT_EQ(size_of(hovered).y, size_of(rest).y);

    int clicks = 0;
    host.click(centre(rest), [&] { clicks += c.draw().clicked ? 1 : 0; });
    EXPECT_EQ(clicks, 1);
    // A click 30 px beyond the bottom-right corner must not count, so clicks stays at 1.
    host.click(ImVec2(rest.max.x + 30, rest.max.y + 30), [&] { clicks += c.draw().clicked ? 1 : 0; });
    EXPECT_EQ(clicks, 1);
  }
}

TEST(Buttons, PrimaryGradientCoversTheButtonAndBrightensOnHover) {
  WidgetHost host;
  // A 200 px window, narrower than the label below.
  host.size = ImVec2(200, 200);
  // A label wider than the window: still 36 px high, and the gradient spans the whole button.
  const std::string label = "Start watching with a label far wider than the window it sits in";
  Response rest;
  host.gui.io().MousePos = ImVec2(-100, -100);
  host.frame([&] { rest = primary_button(label); });
  EXPECT_FLOAT_EQ(size_of(rest).y, 36);
  EXPECT_GT(size_of(rest).x, 200);
  // At rest the right end is painted in this fixed colour and the left end in palette::button.
  // Both ends must lie within half a pixel of the button's edges.
  const ImU32 rest_right = palette::rgb(0xc82ae2);
  Painted left = painted(palette::button), right = painted(rest_right);
  EXPECT_NEAR(left.min.x, rest.min.x, 0.51f);
  EXPECT_NEAR(right.max.x, rest.max.x, 0.51f);
  EXPECT_NEAR(left.min.y, rest.min.y, 0.51f);
  EXPECT_NEAR(left.max.y, rest.max.y, 0.51f);
  // The label lies on top of the gradient.
  Painted text = painted(IM_COL32(255, 255, 255, 255));
  ASSERT_GT(text.count, 0);
  // Draw order stands for stacking: the first white vertex comes after the first vertex of the
  // right-end colour.
  EXPECT_GT(text.first, right.first);

  // When hovered, the gradient uses accent and magenta, and the resting left colour is no longer
  // painted anywhere.
  host.hover(ImVec2(rest.min.x + 20, centre(rest).y), [&] { primary_button(label); });
  EXPECT_GT(painted(palette::accent).count, 0);
  EXPECT_GT(painted(palette::magenta).count, 0);
  EXPECT_EQ(painted(palette::button).count, 0);
}

TEST(Buttons, StyledButtonFillsOutlinesAndShowsItsWholeLabel) {
  WidgetHost host;
  ButtonLook look;
  look.font_size = 13;
  look.text_colour = palette::icon;
  look.fill = palette::window_fill;
  look.outline = palette::stroke;
  look.rounding = 16;
  Response with_hashes, plain;
  host.gui.io().MousePos = ImVec2(-100, -100);
  host.frame([&] {
    with_hashes = styled_button("News##2   12", look);  // a group name from a provider
    plain = styled_button("News", look);
  });
  // "##" is part of the text, not an id suffix that hides the rest.
  EXPECT_GT(size_of(with_hashes).x, size_of(plain).x + 20);
  // At rest, both the look's fill and its resting outline are painted.
  EXPECT_GT(painted(palette::window_fill).count, 0);
  EXPECT_GT(painted(palette::stroke).count, 0);

  // Hovered: the theme's hover outline replaces the resting one; the fill stays.
  host.hover(centre(plain), [&] {
    styled_button("News##2   12", look);
    styled_button("News", look);
  });
  EXPECT_GT(painted(palette::hover_stroke).count, 0);
  EXPECT_GT(painted(palette::window_fill).count, 0);
}
