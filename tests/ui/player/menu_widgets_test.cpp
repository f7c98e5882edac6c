// The player menus' own widgets: the delay and percent texts, the option row's look, and the delay
// adjuster's buttons against a stand-in player.
#include "ui/player/menu_widgets.hpp"

#include <gtest/gtest.h>

#include "ui/player/menu_host.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/widget_host.hpp"

namespace {

TEST(MenuWidgets, DelayAndPercentTexts) {
  struct Case {
    double value;
    const char* delay;
    bool resettable;
  };
  // delay_text keeps one decimal and the value's own sign, so −0.001 prints "-0.0 s". Being
  // resettable is judged apart from the printed text: 0.0015 is resettable though it prints "+0.0
  // s", while 0.0004 and −0.001 are not.
  for (const Case& c : {Case{0.0004, "+0.0 s", false}, Case{0.0015, "+0.0 s", true}, Case{0.3, "+0.3 s", true},
                        Case{-1.2, "-1.2 s", true}, Case{0.0, "+0.0 s", false}, Case{-0.001, "-0.0 s", false}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(delay_text(c.value), c.delay);
    EXPECT_EQ(delay_resettable(c.value), c.resettable);
  }
  struct Percent {
    double value;
    const char* text;
  };
  // percent_label rounds to a whole percent, so 1.234 gives 123%.
  for (const Percent& p : {Percent{1.0, "100%"}, Percent{0.5, "50%"}, Percent{2.5, "250%"}, Percent{1.234, "123%"}}) {
    EXPECT_EQ(percent_label(p.value), p.text);
  }
}

TEST(MenuWidgets, OptionRowCutsLongTextAndKeepsItsHeight) {
  WidgetHost host;
  host.size = ImVec2(330, 300);
  Response row;
  const std::string long_text(200, 'x');
  auto body = [&] { row = option_row(long_text, false); };
  host.frame(body);
  // The row is 32 px high and takes the host's full 330 px width, however long its text.
  EXPECT_FLOAT_EQ(row.max.y - row.min.y, 32);
  EXPECT_FLOAT_EQ(row.max.x - row.min.x, 330);
  EXPECT_TRUE(find_drawn("x\xE2\x80\xA6", "host")) << "the text ends in an ellipsis";
  // The 200-character text is never drawn whole.
  EXPECT_FALSE(find_drawn(long_text, "host"));
}

TEST(MenuWidgets, OptionRowHighlightsOnHoverAndMarksTheSelectedOne) {
  WidgetHost host;
  host.size = ImVec2(330, 300);
  auto body = [&] {
    option_row("English", false);
    option_row("French", true);
  };
  host.frame(body);
  // At rest only the selected row, French, is filled, and it gets the highlight fill.
  EXPECT_EQ(painted(palette::raised_fill).count, 0) << "no fill at rest";
  EXPECT_GT(painted(palette::highlight_fill).count, 0);
  EXPECT_TRUE(find_drawn("\xE2\x9C\x94", "host")) << "the selected row's check mark";

  const DrawnText english = *find_drawn("English", "host");
  host.hover(english.centre(), body);
  EXPECT_GT(painted(palette::raised_fill).count, 0) << "a hovered row is highlighted";
  const DrawnText french = *find_drawn("French", "host");
  host.hover(french.centre(), body);
  // Hovering the selected row leaves its highlight in place and adds no raised fill.
  EXPECT_EQ(painted(palette::raised_fill).count, 0) << "a selected row keeps its own fill when hovered";
  EXPECT_GT(painted(palette::highlight_fill).count, 0);

  bool clicked = false;
  host.click(english.centre(), [&] {
    // option_row returns true in the frame in which its row is clicked.
    if (option_row("English", false)) clicked = true;
    option_row("French", true);
  });
  EXPECT_TRUE(clicked);
}

TEST(MenuWidgets, DelayAdjusterShowsTheDelayAndSendsSteps) {
  MenuHost host;
  host.play(Kind::Movie);
  host.player->doubles["audio-delay"] = 0.0004;
  host.open(PlayerMenu::Audio);
  EXPECT_TRUE(host.shows("Sync", kAudioMenu));
  EXPECT_TRUE(host.shows("+0.0 s", kAudioMenu));
  ASSERT_TRUE(host.click_text("Reset", kAudioMenu));
  // 0.0004 is not resettable, so clicking Reset writes nothing.
  EXPECT_FALSE(host.player->written("audio-delay")) << "Reset is disabled for a delay of 0.0004 s";

  host.player->doubles["audio-delay"] = 0.3;
  host.frame();
  const std::optional<DrawnText> value = find_drawn("+0.3 s", kAudioMenu);
  ASSERT_TRUE(value);
  std::optional<ImVec2> plus;  // the " + " button right of the value (the value has a "+" of its own)
  for (const DrawnText& hit : find_all_drawn("+", kAudioMenu))
    if (hit.min.x > value->max.x) plus = hit.centre();
  ASSERT_TRUE(plus);
  host.click(*plus);
  // Steps are 0.1 s and are written with three decimals, so 0.3 + 0.1 gives "0.400".
  EXPECT_EQ(host.player->written("audio-delay"), "0.400");
  host.player->doubles["audio-delay"] = -1.2;
  host.frame();
  EXPECT_TRUE(host.shows("-1.2 s", kAudioMenu));
  ASSERT_TRUE(host.click_text("\xE2\x88\x92", kAudioMenu));
  // The minus step from −1.2 gives "-1.300". Reset then writes "0.000".
  EXPECT_EQ(host.player->written("audio-delay"), "-1.300");
  ASSERT_TRUE(host.click_text("Reset", kAudioMenu));
  EXPECT_EQ(host.player->written("audio-delay"), "0.000");
}

}  // namespace
