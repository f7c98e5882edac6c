// The player screen's rules and texts: when the bars hide, the status pills, the time format, the seek
// strip's fraction, the error panel's words and the panels' width.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/player/control_bar.hpp"
#include "ui/player/player_panels.hpp"
#include "ui/player/player_view.hpp"

namespace {

// The pair 3.0 s and 3.01 s pins the rule as strictly more than three still seconds. Every other
// row waits 60 s, so only the pause flag, a seek drag, an open menu, or a status other than
// Playing can be what keeps the bars.
TEST(ControlsHidden, OnlyAfterMoreThanThreeStillSecondsOfUndisturbedPlay) {
  struct Case {
    const char* what;
    ControlsInput input;
    bool hidden;
  };
  const Case cases[] = {
      {"playing, still for 3.0 s", {3.0, false, PlaybackStatus::Playing, false, false}, false},
      {"playing, still for 3.01 s", {3.01, false, PlaybackStatus::Playing, false, false}, true},
      {"paused", {60, true, PlaybackStatus::Playing, false, false}, false},
      {"seek drag", {60, false, PlaybackStatus::Playing, true, false}, false},
      {"menu open", {60, false, PlaybackStatus::Playing, false, true}, false},
      {"loading", {60, false, PlaybackStatus::Loading, false, false}, false},
      {"ended", {60, false, PlaybackStatus::Ended, false, false}, false},
      {"failed", {60, false, PlaybackStatus::Failed, false, false}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(controls_hidden(c.input), c.hidden) << c.what;
}

TEST(StatusPill, TextsWithTheNameAndTheClampedPercentage) {
  EXPECT_EQ(opening_text("News 24"), "Opening \xE2\x80\x9CNews 24\xE2\x80\x9D\xE2\x80\xA6");
  // buffering_text clamps its percentage into 0 to 100: -5 gives 0 and 250 gives 100. The smallest
  // int64 must also clamp to 0 rather than wrap round to a large value.
  EXPECT_EQ(buffering_text(-5), "Buffering\xE2\x80\xA6  0%");
  EXPECT_EQ(buffering_text(42), "Buffering\xE2\x80\xA6  42%");
  EXPECT_EQ(buffering_text(250), "Buffering\xE2\x80\xA6  100%");
  EXPECT_EQ(buffering_text(std::numeric_limits<int64_t>::min()), "Buffering\xE2\x80\xA6  0%");
}

TEST(PlayTime, MinutesBelowAnHourHoursFromThenOn) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Seconds are cut, not rounded: 59.9 gives 0:59 and 3599.99 gives 59:59. From 3600 an hours
  // field appears, so 3725 splits into 1 h, 2 min, 5 s. Negative and NaN inputs give 0:00. Hours
  // have no width limit: 360000 s is 100:00:00, and infinity yields a huge hour count instead of
  // failing.
  const Case cases[] = {
      {0, "0:00"},        {59.9, "0:59"},       {600, "10:00"},   {3599.99, "59:59"},
      {3600, "1:00:00"},  {3725, "1:02:05"},    {-3, "0:00"},     {std::nan(""), "0:00"},
      {360000, "100:00:00"}, {std::numeric_limits<double>::infinity(), "2500000000000000:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(play_time_text(c.seconds), c.text) << c.seconds;
}

TEST(SeekStrip, PointerFractionIsClampedAndNeedsAPointer) {
  // With a strip from x 24 and 1000 wide, 524 maps to (524 - 24) / 1000 = 0.5. Points past either
  // end clamp to 0 or 1. With no pointer or a zero width there is no fraction at all.
  EXPECT_FALSE(strip_fraction(std::nullopt, 24, 1000));
  EXPECT_FALSE(strip_fraction(100.0f, 24, 0));
  EXPECT_FLOAT_EQ(*strip_fraction(524.0f, 24, 1000), 0.5f);
  EXPECT_FLOAT_EQ(*strip_fraction(-300.0f, 24, 1000), 0.0f);
  EXPECT_FLOAT_EQ(*strip_fraction(5000.0f, 24, 1000), 1.0f);
}

TEST(ErrorPanel, WordsByKindAndByTheExternalPlayersFound) {
  // Only a live item is a "channel". The label prefers VLC over mpv when both are found, and falls
  // back to "another app" when neither is.
  EXPECT_EQ(failure_kind_word(Kind::Live), "channel");
  EXPECT_EQ(failure_kind_word(Kind::Movie), "video");
  EXPECT_EQ(failure_kind_word(Kind::Series), "video");
  EXPECT_EQ(external_player_label(FoundPlayers{"/usr/bin/vlc", "/usr/bin/mpv"}), "VLC");
  EXPECT_EQ(external_player_label(FoundPlayers{std::nullopt, "/usr/bin/mpv"}), "mpv");
  EXPECT_EQ(external_player_label(FoundPlayers{}), "another app");
}

TEST(CenteredPanel, FortyNarrowerThanTheAreaAtMost470) {
  // The width is the area minus 40, capped at 470 and floored at 0. So 300 gives 260, 510 and 1000
  // give 470, and 30 would give -10 but gives 0.
  EXPECT_FLOAT_EQ(centered_panel_width(300), 260);
  EXPECT_FLOAT_EQ(centered_panel_width(510), 470);
  EXPECT_FLOAT_EQ(centered_panel_width(1000), 470);
  EXPECT_FLOAT_EQ(centered_panel_width(30), 0);
}

}  // namespace
