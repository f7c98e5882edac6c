// Home through whole frames: what it shows for the App's state and what its clicks do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "support/frame_harness.hpp"
#include "screen_host.hpp"
#include "support/drawn_text.hpp"
#include "ui/widgets/buttons.hpp"

namespace {

// Uses an Xtream playlist with id 1 named "Provider" as the active one. An expiry adds an account
// that carries it.
Store one_playlist(std::optional<int64_t> expires = std::nullopt) {
  Store store;
  Playlist playlist = xtream_playlist(1, "Provider");
  if (expires) playlist.account = Account{"Active", expires, "1", "0"};
  store.playlists = {playlist};
  store.active = 1;
  return store;
}

// Live items fall into 2 groups, News holding 2 and Sport 1, so the News chip shows 2. Both movies
// share one group, and the padded " 7.5 " rating belongs to "Best film".
CatalogHandle catalog_with_groups() {
  auto catalog = std::make_shared<Catalog>();
  catalog->live = make_section({make_item(Kind::Live, "One", "Sport"), make_item(Kind::Live, "Two", "News"),
                                make_item(Kind::Live, "Three", "News")});
  catalog->movies = make_section({make_item(Kind::Movie, "Best film", "Drama", " 7.5 "), make_item(Kind::Movie, "Other", "Drama")});
  catalog->fetched_at = 1'700'000'000;
  return catalog;
}

// The App must already be loading a catalogue. The message reuses that load's load_seq so it is
// accepted, and the two frames let Home lay out the data.
void load(FramedApp& f, CatalogHandle catalog = catalog_with_groups()) {
  ASSERT_TRUE(f.app.catalogue.loading.has_value());
  f.app.apply(catalog_msg(1, std::move(catalog), f.app.catalogue.loading->load_seq));
  f.frame();
  f.frame();
}

class HomeScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pins the clock text to UTC so the greeting and date don't depend on the machine's zone.
    setenv("TZ", "UTC", 1);
    tzset();
  }
};

TEST_F(HomeScreen, GreetingDateCountsAndNotice) {
  // The expiry is 2 × 86,400 s after unix_now, which the notice reads as "ends in 2 days".
  FramedApp f(one_playlist(1'700'000'000 + 2 * 86'400));
  f.h.unix_now = 1'700'000'000;  // Tuesday 14 November 2023, 22:13 UTC
  load(f);
  EXPECT_TRUE(drawn("Good evening"));
  EXPECT_TRUE(drawn("Tuesday 14 November  \xC2\xB7  Provider"));
  EXPECT_TRUE(drawn("channels \xC2\xB7 2 categories"));
  EXPECT_TRUE(drawn("Your subscription ends in 2 days  (16 Nov 2023)."));
  EXPECT_TRUE(drawn("Renew on WhatsApp"));
  f.click_text("Renew on WhatsApp");
  ASSERT_EQ(f.h.opened_links.size(), 1u);

  // Clicking the movies count opens the Movies browse screen.
  f.click_text("movies \xC2\xB7 1 categories");
  EXPECT_EQ(f.app.navigation.screen, Screen::browse(Kind::Movie));
}

// A playlist name longer than the panel ends the date line with "…" at the panel's edge, not clipped there.
TEST_F(HomeScreen, ALongPlaylistNameEndsTheDateLineWithAnEllipsisInsideThePanel) {
  Store store = one_playlist();
  store.playlists[0].name = "Fake TV: the family subscription with films, series, news, sport and music for "
                            "every room of the house, the garden, the holiday home by the sea and the boat";
  // Doubles the name so it is far wider than the panel.
  store.playlists[0].name += " " + store.playlists[0].name;
  FramedApp f(std::move(store));
  f.h.unix_now = 1'700'000'000;
  load(f);
  std::optional<DrawnText> line;
  for (const DrawnText& run : drawn_texts())
    if (run.text.find("Tuesday14November") != std::string::npos) line = run;
  ImGuiWindow* home = window_with_id("##home");
  ASSERT_TRUE(line && home) << all_drawn_text();
  EXPECT_TRUE(line->text.ends_with("\xE2\x80\xA6")) << line->text;
  // The date line's right edge may pass the content edge by at most half a pixel.
  EXPECT_LE(line->max.x, home->ContentRegionRect.Max.x + 0.5f);
}

TEST_F(HomeScreen, RenewButtonKeepsTheNoticesInnerMargin) {
  FramedApp f(one_playlist(1'700'000'000 + 2 * 86'400));
  f.h.unix_now = 1'700'000'000;
  load(f);
  const std::optional<DrawnText> notice = find_drawn("Your subscription ends in 2 days");
  const std::optional<DrawnText> renew = find_drawn("Renew on WhatsApp");
  ImGuiWindow* home = window_with_id("##home");
  ASSERT_TRUE(notice && renew && home);
  const float card_left = home->ContentRegionRect.Min.x, card_right = home->ContentRegionRect.Max.x;
  // The button's right edge is its centre plus half of the width that button_width gives for its
  // label and look.
  const float button_right = renew->centre().x + button_width("Renew on WhatsApp", primary_button_look()) / 2;
  // Both the notice text and the button sit 14 px inside the card, to within 1.5 px.
  EXPECT_NEAR(notice->min.x - card_left, 14, 1.5);
  EXPECT_NEAR(card_right - button_right, 14, 1.5);
}

TEST_F(HomeScreen, NoNoticeWithoutExpiryAndNoBannerWithTheBuiltInPlayer) {
  FramedApp f(one_playlist());
  load(f);
  EXPECT_FALSE(drawn("Your subscription"));
  EXPECT_FALSE(drawn("No video player found"));
}

TEST_F(HomeScreen, MissingPlayerBannerChecksAgain) {
  Store store = one_playlist();
  store.settings.player = PlayerChoice::System;
  FramedApp f(store, false);
  load(f);
  EXPECT_TRUE(drawn("No video player found"));
  // The first check finds a player, which brings a success toast. After the found players are
  // emptied, the second check brings an info toast.
  f.h.found = FoundPlayers{std::nullopt, std::string("/usr/bin/mpv")};
  f.click_text("I've installed it, check again");
  ASSERT_FALSE(f.app.toasts.empty());
  EXPECT_EQ(f.app.toasts.back().text, "Video player found");
  EXPECT_EQ(f.app.toasts.back().kind, ToastKind::Success);

  f.h.found = FoundPlayers{};
  f.click_text("I've installed it, check again");
  EXPECT_EQ(f.app.toasts.back().text, "Still no player found");
  EXPECT_EQ(f.app.toasts.back().kind, ToastKind::Info);
}

TEST_F(HomeScreen, ContinueWatchingShowsTheActivePlaylistsEntriesAndPlaysChannels) {
  Store store = one_playlist();
  Item channel = make_item(Kind::Live, "Watched channel");
  channel.url = "http://tv.example/live/u/p/1.ts";
  // Only the first entry carries 1, the active playlist's id, as its first field, and only it is
  // expected on Home.
  store.recent = {Saved{1, channel, 1, ""}, Saved{2, make_item(Kind::Live, "Elsewhere"), 1, ""}};
  FramedApp f(store);
  load(f);
  EXPECT_TRUE(drawn("Continue watching"));
  EXPECT_TRUE(drawn("Watched channel"));
  EXPECT_FALSE(drawn("Elsewhere"));
  EXPECT_FALSE(drawn("Your favorites"));
  f.click_text("Watched channel");
  ASSERT_TRUE(f.app.playback.now_playing.has_value());
  EXPECT_EQ(f.app.playback.now_playing->item.name, "Watched channel");
}

TEST_F(HomeScreen, TopRatedRowAndCategoryChips) {
  FramedApp f(one_playlist());
  load(f);
  EXPECT_TRUE(drawn("Top rated movies"));
  EXPECT_TRUE(drawn("Best film"));
  EXPECT_TRUE(drawn("Live TV categories"));
  // The chip shows the group's name followed by its channel count. Clicking it opens Live TV
  // filtered to that group.
  EXPECT_TRUE(drawn("News   2"));
  f.click_text("News   2");
  EXPECT_EQ(f.app.navigation.screen, Screen::browse(Kind::Live));
  EXPECT_EQ(f.app.list_state(Kind::Live).category, "News");
}

TEST_F(HomeScreen, NoCategoriesBlockWithoutLiveGroups) {
  auto catalog = std::make_shared<Catalog>();
  // The catalogue has no live section, so Home leaves out the categories block but keeps the
  // movies.
  catalog->movies = make_section({make_item(Kind::Movie, "Film", "Drama")});
  FramedApp f(one_playlist());
  load(f, catalog);
  EXPECT_FALSE(drawn("Live TV categories"));
  EXPECT_TRUE(drawn("Movies"));
}

TEST_F(HomeScreen, TheWheelScrollsThePageOverARowWhichShiftAndTheSideWheelMove) {
  Store store = one_playlist();
  // 14 channels in both recents and favourites make the page scroll at 960 x 600, and the recents
  // row scroll sideways.
  for (int i = 0; i < 14; ++i) {
    Item channel = make_item(Kind::Live, "Watched " + std::to_string(i));
    channel.url = "http://tv.example/live/u/p/" + std::to_string(i) + ".ts";
    channel.key = "live:" + std::to_string(i);
    store.recent.push_back(Saved{1, channel, 1, ""});
    store.favorites.push_back(Saved{1, channel, 1, ""});
  }
  FramedApp f(store);
  f.gui.io().DisplaySize = ImVec2(960, 600);
  load(f);
  ImGuiWindow* row = window_with_id("recent-row");
  ImGuiWindow* home = window_with_id("##home");
  ASSERT_TRUE(row && home);
  EXPECT_TRUE(row->ScrollbarX);
  ASSERT_GT(row->ScrollMax.x, 0.0f);
  ASSERT_GT(home->ScrollMax.y, 0.0f) << "the page scrolls";
  ImGuiIO& io = f.gui.io();
  // One notch with the pointer on the row, wherever the page has moved it.
  const auto notch = [&](float vertical, float horizontal = 0, bool shift = false) {
    // Clamps y inside the page's inner rect so the pointer stays over the row's visible part, even
    // after the page has scrolled.
    const float y = std::clamp(row->InnerRect.GetCenter().y, home->InnerRect.Min.y + 1, home->InnerRect.Max.y - 1);
    io.MousePos = ImVec2(row->InnerRect.GetCenter().x, y);
    // Three frames: one to hover, one to feed the wheel, and one with Shift released so it doesn't
    // leak into the next notch.
    f.frame();
    io.KeyShift = shift;
    io.MouseWheel = vertical;
    io.MouseWheelH = horizontal;
    f.frame();
    io.KeyShift = false;
    f.frame();
  };
  // Down to the page's end and beyond it: the row never moves.
  for (int i = 0; i < 20; ++i) {
    // Plain wheel notches scroll the page, even once it has reached its end, and must never move
    // the row.
    notch(-1);
    ASSERT_EQ(row->Scroll.x, 0.0f) << "notch " << i;
  }
  EXPECT_EQ(home->Scroll.y, home->ScrollMax.y);
  const float page_at = home->Scroll.y;
  struct Sideways {
    const char* what;
    float vertical, horizontal;
    bool shift;
  };
  // Shift with the vertical wheel, and the horizontal wheel alone, both move the row while the
  // page stays where it is.
  for (const Sideways& turn : {Sideways{"Shift+wheel", -1, 0, true}, Sideways{"horizontal wheel", 0, -1, false}}) {
    const float before = row->Scroll.x;
    notch(turn.vertical, turn.horizontal, turn.shift);
    EXPECT_GT(row->Scroll.x, before) << turn.what;
    EXPECT_EQ(home->Scroll.y, page_at) << turn.what;
  }
  const float row_at = row->Scroll.x;
  // An upward notch scrolls the page back and leaves the row where it was.
  notch(1);
  EXPECT_LT(home->Scroll.y, page_at);
  EXPECT_EQ(row->Scroll.x, row_at);
}

}  // namespace
