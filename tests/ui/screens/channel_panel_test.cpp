/*
 * Checks how guide_card turns the App's cached guide fetch for a stream id into the text and state
 * of the channel panel's guide card, and how App::now_airing_title picks the running programme.
 * GuideFixture starts an App over a paired store holding one playlist. Its answer() writes a ready
 * result straight into catalogue.guide, so no request ever runs. programmes() builds back-to-back
 * one-hour entries, and every time is set relative to the harness's unix_now.
 */
#include "ui/screens/channel_panel.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/app_harness.hpp"
#include "ui/widgets/text_format.hpp"

namespace {

struct GuideFixture {
  AppHarness h;
  App& app;
  // h is declared before app, so it is built first and start() can use it to initialise the
  // reference.
  explicit GuideFixture(Playlist playlist = xtream_playlist(1)) : app(start(h, std::move(playlist))) {}

  static App& start(AppHarness& h, Playlist playlist) {
    return h.start(paired_store({std::move(playlist)}));
  }

  void answer(uint64_t stream_id, std::vector<GuideEntry> entries) {
    app.catalogue.guide[stream_id].state = FetchState<std::vector<GuideEntry>>::ready(std::move(entries));
  }
};

std::vector<GuideEntry> programmes(int64_t first_start, size_t count) {
  std::vector<GuideEntry> out;
  for (size_t i = 0; i < count; ++i) {
    const int64_t start = first_start + static_cast<int64_t>(i) * 3600;
    // Only the first programme carries a description; the later ones have an empty string.
    out.push_back({"Show " + std::to_string(i + 1), i == 0 ? "What it is about" : "", start, start + 3600});
  }
  return out;
}

}  // namespace

TEST(TvGuide, NotesForEveryStateWithoutProgrammes) {
  GuideFixture f;
  EXPECT_EQ(guide_card(f.app, std::nullopt).note, "This playlist doesn't include a TV guide.");

  // A stream id with no entry in the guide at all still reads as loading.
  GuideCard loading = guide_card(f.app, 7);  // never asked: shown as loading
  EXPECT_TRUE(loading.loading);
  EXPECT_EQ(loading.note, "Loading what's on\u2026");
  f.app.catalogue.guide[7].state = FetchState<std::vector<GuideEntry>>::loading();
  EXPECT_TRUE(guide_card(f.app, 7).loading);

  f.app.catalogue.guide[7].state = FetchState<std::vector<GuideEntry>>::failed("HTTP 500 from tv.example");
  GuideCard failed = guide_card(f.app, 7);
  EXPECT_FALSE(failed.loading);
  EXPECT_EQ(failed.note, "The TV guide isn't available right now.");

  f.answer(7, {});
  EXPECT_EQ(guide_card(f.app, 7).note, "No guide information for this channel.");

  GuideFixture m3u(m3u_file_playlist(1));
  m3u.answer(7, programmes(m3u.h.unix_now, 2));
  // An m3u playlist reports that it has no guide, even though ready data is stored for the id.
  EXPECT_EQ(guide_card(m3u.app, 7).note, "This playlist doesn't include a TV guide.");
}

TEST(TvGuide, OnNowWithProgressMinutesLeftAndAtMostFiveLaterRows) {
  GuideFixture f;
  const int64_t start = f.h.unix_now - 900;  // a 20:00–21:00 programme seen at 20:15
  f.answer(7, programmes(start, 8));
  GuideCard card = guide_card(f.app, 7);
  EXPECT_TRUE(card.note.empty());
  EXPECT_TRUE(card.on_air);
  EXPECT_EQ(card.status, "ON NOW");
  EXPECT_EQ(card.times, format_clock(start) + " \u2013 " + format_clock(start + 3600));
  EXPECT_EQ(card.title, "Show 1");
  // 900 s into a 3600 s programme gives 0.25, with 45 minutes left.
  EXPECT_DOUBLE_EQ(card.fraction, 0.25);
  EXPECT_EQ(card.minutes_left, "45 min left");
  EXPECT_EQ(card.description, "What it is about");
  // Of the 7 programmes after the one on now, only 5 are listed.
  ASSERT_EQ(card.later.size(), 5u);
  EXPECT_EQ(card.later[0].title, "Show 2");
  EXPECT_EQ(card.later[0].clock, format_clock(start + 3600));
  EXPECT_EQ(card.later[4].title, "Show 6");

  f.answer(7, programmes(f.h.unix_now - 3570, 2));  // 20:59:30
  card = guide_card(f.app, 7);
  EXPECT_EQ(card.minutes_left, "1 min left");
  // 30 s left is shown as "1 min left". Of the two programmes, only the second remains for the
  // later rows.
  EXPECT_EQ(card.later.size(), 1u);
}

TEST(TvGuide, AProgrammeNotStartedYetIsNextWithoutBarOrMinutes) {
  GuideFixture f;
  // The only programme starts in 600 s, so nothing is on air and nothing is listed after it.
  f.answer(7, programmes(f.h.unix_now + 600, 1));
  const GuideCard card = guide_card(f.app, 7);
  EXPECT_FALSE(card.on_air);
  EXPECT_EQ(card.status, "NEXT");
  EXPECT_TRUE(card.minutes_left.empty());
  EXPECT_TRUE(card.later.empty());
}

TEST(TvGuide, NowAiringTitleOnlyFromALoadedGuideCoveringTheMoment) {
  GuideFixture f;
  EXPECT_EQ(f.app.now_airing_title(std::nullopt), std::nullopt);
  f.app.catalogue.guide[7].state = FetchState<std::vector<GuideEntry>>::loading();
  EXPECT_EQ(f.app.now_airing_title(7), std::nullopt);
  // The first programme ran from −4000 s to −400 s. The second runs from −400 s to 3200 s and
  // covers now.
  f.answer(7, programmes(f.h.unix_now - 4000, 2));  // the first has ended, the second runs
  EXPECT_EQ(f.app.now_airing_title(7), std::optional<std::string>("Show 2"));
  f.answer(7, programmes(f.h.unix_now + 60, 2));
  EXPECT_EQ(f.app.now_airing_title(7), std::nullopt);
}
