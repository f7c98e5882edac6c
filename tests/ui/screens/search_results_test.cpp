/*
 * Drives the search results screen through a framed app loaded with a small fixed catalogue, then
 * checks what is drawn and what clicks, menus and wheel turns do. The SearchScreen fixture owns
 * the harness and the app; it sets the search text and runs frames. The free lookups such as
 * drawn, find_all_drawn and window_with_id read the last drawn frame, so a test must run frames
 * before it looks. Each test builds its own fixture, so no state carries over from one test to the
 * next.
 */
#include "ui/screens/search_results.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "support/frame_harness.hpp"
#include "screen_host.hpp"
#include "support/drawn_text.hpp"

namespace {

// Builds a catalogue item whose key joins the kind's integer value and the id with a colon, so a
// movie with id 501 gets a key ending in ":501". Series items lose their URL and carry the id as
// series_id; every other kind carries it as stream_id.
Item entry(Kind kind, uint64_t id, std::string name, std::string group) {
  Item item = make_item(kind, std::move(name), std::move(group));
  item.key = std::to_string(static_cast<int>(kind)) + ":" + std::to_string(id);
  // The URL ends with the id and ".ts", and the copy-link test compares against this exact text
  // for live id 2.
  item.url = "http://tv.example:8080/x/user/pass/" + std::to_string(id) + ".ts";
  if (kind == Kind::Series) {
    item.url.clear();
    item.series_id = id;
  } else {
    item.stream_id = id;
  }
  return item;
}

// 9 channels named "Nova …" among others, 25 movies named "Nova …", 2 series "Orbit …".
std::shared_ptr<Catalog> catalogue() {
  auto catalog = std::make_shared<Catalog>();
  std::vector<Item> live, movies, series;
  // Ids stay apart across kinds: 1 to 9 and 101 to 105 live, 501 to 525 movies, 901 and 902
  // series. The nine matching channels come first in the live list.
  for (uint64_t i = 1; i <= 9; ++i) live.push_back(entry(Kind::Live, i, "Nova " + std::to_string(i), "News"));
  for (uint64_t i = 1; i <= 5; ++i) live.push_back(entry(Kind::Live, 100 + i, "Other " + std::to_string(i), "Sport"));
  for (uint64_t i = 1; i <= 25; ++i) movies.push_back(entry(Kind::Movie, 500 + i, "Nova film " + std::to_string(i), "Drama"));
  for (uint64_t i = 1; i <= 2; ++i) series.push_back(entry(Kind::Series, 900 + i, "Orbit " + std::to_string(i), "Sci-fi"));
  catalog->live = make_section(std::move(live));
  catalog->movies = make_section(std::move(movies));
  catalog->series = make_section(std::move(series));
  return catalog;
}

struct SearchScreen {
  FramedApp f{provider_store()};
  // A reference into the harness's own app; members are set up in declaration order, so f must
  // stay above this line for app to bind to a constructed object.
  App& app = f.app;

  SearchScreen() {
    // Hands the test catalogue to the app's own message path, tagged with the sequence number of
    // the load in progress, then starts on Home so every test begins from the same screen.
    app.apply(catalog_msg(1, catalogue(), app.catalogue.loading->load_seq));
    app.navigation.screen = Screen{Screen::Home};
  }
  void search(std::string text) {
    app.navigation.search = std::move(text);
    // Three frames let the screen lay out and draw the results for the new text before a test
    // reads what was drawn.
    for (int i = 0; i < 3; ++i) f.frame();
  }
  void click_at(ImVec2 at) {
    // The click runs app.update on the harness context inside the clicked frame, and the frame
    // after it draws the state the click left.
    f.gui.click(at, [&] { app.update(f.h.ctx); });
    f.frame();
  }
  // The "See all" link at the right end of the header that reads `title`.
  ImVec2 see_all_of(std::string_view title) {
    // The header must be drawn exactly once. A See all link counts as its own only when their
    // centres are less than 8 px apart vertically, which puts them on the same row. If nothing
    // matches, the failure is recorded and (0, 0) is returned.
    auto header = find_all_drawn(title);
    EXPECT_EQ(header.size(), 1u) << title << "\n" << all_drawn_text();
    for (const DrawnText& link : find_all_drawn("See all"))
      if (header.size() == 1 && std::abs(link.centre().y - header[0].centre().y) < 8) return link.centre();
    ADD_FAILURE() << "no See all beside " << title;
    return {};
  }
};

}  // namespace

TEST(SearchResults, HeadersCountAllMatchesAndShowTheFirstOnes) {
  SearchScreen s;
  // Surrounding spaces and letter case don't stop the match: the 9 channels and 25 movies named
  // Nova are counted, and no series header is drawn because no series matches.
  s.search("  nova ");
  EXPECT_TRUE(drawn("Live TV  \xC2\xB7  9"));
  EXPECT_TRUE(drawn("Movies  \xC2\xB7  25"));
  EXPECT_FALSE(drawn("Series  \xC2\xB7"));
  EXPECT_TRUE(drawn("Nova 6"));
  // Only the first 6 of the 9 matching channels get rows, while the header above still counts all
  // 9.
  EXPECT_FALSE(drawn("Nova 7")) << "6 channel rows";
  ImGuiWindow* strip = window_with_id("search##movies");
  ASSERT_NE(strip, nullptr);
  // The strip holds 20 of the 25 matching movies: 20 × 130 plus 19 gaps of 16 gives a content
  // width of 2904.
  EXPECT_FLOAT_EQ(strip->ContentSize.x, 20 * 130 + 19 * 16) << "20 posters";
  // Counts above 999 get a thousands separator, so 1204 is written as 1,204.
  EXPECT_EQ(search_section_title(Kind::Movie, 1204), "Movies  \xC2\xB7  1,204");
}

TEST(SearchResults, OnlyTheKindsThatMatch) {
  SearchScreen s;
  s.search("orbit");
  EXPECT_TRUE(drawn("Series  \xC2\xB7  2"));
  EXPECT_FALSE(drawn("Live TV  \xC2\xB7"));
  EXPECT_FALSE(drawn("Movies  \xC2\xB7"));
  // Each shown section has one See all link, so only the series section's link is drawn here.
  EXPECT_EQ(find_all_drawn("See all").size(), 1u);
}

TEST(SearchResults, NothingMatchesQuotesTheTrimmedText) {
  SearchScreen s;
  s.search("   foo  ");
  // The quoted text is the trimmed query, foo without its surrounding spaces.
  EXPECT_TRUE(drawn("Nothing matches \xE2\x80\x9C" "foo\xE2\x80\x9D"));
  EXPECT_TRUE(drawn("Check the spelling, or try a shorter word."));
  // A query of spaces alone trims to nothing and draws no Nothing matches message.
  s.search("   ");
  EXPECT_FALSE(drawn("Nothing matches"));
}

TEST(SearchResults, SeeAllOpensTheCatalogueViewWithAllCategories) {
  SearchScreen s;
  // The category set before the search must be cleared by See all, while the search text is kept.
  s.app.list_state(Kind::Movie).category = "Drama";
  s.search("nova");
  s.click_at(s.see_all_of("Movies  \xC2\xB7  25"));
  EXPECT_EQ(s.app.navigation.screen, Screen::browse(Kind::Movie));
  EXPECT_FALSE(s.app.list_state(Kind::Movie).category);
  EXPECT_EQ(s.app.navigation.search, "nova");
}

TEST(SearchResults, RowsAndPostersAct) {
  SearchScreen s;
  s.search("nova");
  // A click on a channel row shows it in the Live TV list (and clears the search).
  auto row = find_all_drawn("Nova 3");
  ASSERT_FALSE(row.empty());
  s.click_at(row.front().centre());
  EXPECT_EQ(s.app.navigation.screen, Screen::browse(Kind::Live));
  // Nova 3 is the third live item and the selection counts from 0, so it is 2.
  EXPECT_EQ(s.app.list_state(Kind::Live).selected, 2u);
  EXPECT_TRUE(s.app.navigation.search.empty());

  // The row click left the Live TV list on screen, so the test goes back to Home before it
  // searches again.
  s.app.navigation.screen = Screen{Screen::Home};
  s.search("nova film 1");
  auto card = find_all_drawn("Nova film 1");
  ASSERT_FALSE(card.empty());
  s.click_at(ImVec2(card.front().min.x + 40, card.front().min.y - 80));  // on the poster above the title
  ASSERT_TRUE(s.app.dialogs.details);
  EXPECT_EQ(s.app.dialogs.details->name, "Nova film 1");
  EXPECT_EQ(s.f.h.movie_jobs.size(), 1u);
}

TEST(SearchResults, AChannelRowsMenuChoiceIsCarriedOut) {
  SearchScreen s;
  s.search("nova");
  auto row = find_all_drawn("Nova 2");
  ASSERT_FALSE(row.empty());
  ImGuiIO& io = s.f.gui.io();
  io.MousePos = row.front().centre();
  s.f.frame();
  // A right click takes one frame to hover, one with the button down and one to release it, plus
  // one more before the menu entry is looked for.
  io.MouseDown[1] = true;
  s.f.frame();
  io.MouseDown[1] = false;
  s.f.frame();
  s.f.frame();
  auto entry = find_all_drawn("Copy stream link");
  ASSERT_EQ(entry.size(), 1u) << all_drawn_text();
  s.click_at(entry.front().centre());
  ASSERT_EQ(s.f.h.copied.size(), 1u);
  // The copied text is the URL that entry built for live id 2, so the menu acted on the row that
  // was right-clicked.
  EXPECT_EQ(s.f.h.copied[0], "http://tv.example:8080/x/user/pass/2.ts");
  EXPECT_EQ(s.app.toasts.back().text, "Stream link copied");
}

namespace {

// One notch of the wheel (vertical, or horizontal, with Shift or not) with the pointer at `at`.
void turn_wheel(SearchScreen& s, ImVec2 at, float vertical, float horizontal = 0, bool shift = false) {
  ImGuiIO& io = s.f.gui.io();
  // The first frame moves the pointer, so hover is settled before the frame that carries the
  // wheel.
  io.MousePos = at;
  s.f.frame();
  io.KeyShift = shift;
  io.MouseWheel = vertical;
  io.MouseWheelH = horizontal;
  s.f.frame();
  // Shift is released after the wheel frame so that it is not still held in later frames or for
  // the next notch.
  io.KeyShift = false;
  s.f.frame();
}

}  // namespace

TEST(SearchResults, PosterStripScrollsSidewaysToItsLastCardInTheSmallestWindow) {
  SearchScreen s;
  // At 960 × 600 the 20 posters are wider than the strip and the results are taller than the page,
  // as the next checks require.
  s.f.gui.io().DisplaySize = ImVec2(960, 600);
  s.search("nova");
  ImGuiWindow* strip = window_with_id("search##movies");
  ImGuiWindow* page = window_with_id("search results");
  ASSERT_NE(strip, nullptr);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(strip->ScrollbarX) << "the row's horizontal bar";
  ASSERT_GT(strip->ScrollMax.x, 0.0f);
  ASSERT_GT(page->ScrollMax.y, 0.0f) << "the page itself scrolls too";

  // The row starts low in the window: the user first wheels the page (over the channel rows) until the
  // whole row shows.
  const auto channel = find_drawn("Nova 1");
  ASSERT_TRUE(channel.has_value()) << all_drawn_text();
  // A wheel value of -1 scrolls down. Up to 20 notches over a channel row bring the strip's bottom
  // inside the page, and the loop stops as soon as it is.
  for (int i = 0; i < 20 && strip->Rect().Max.y > page->InnerRect.Max.y; ++i) turn_wheel(s, channel->centre(), -1);
  ASSERT_LE(strip->Rect().Max.y, page->InnerRect.Max.y) << "the whole row in view";
  ASSERT_GE(strip->Rect().Min.y, page->InnerRect.Min.y);
  // page_at holds the page scroll that every sideways move below must leave unchanged.
  const float page_at = page->Scroll.y;
  const ImVec2 over = strip->InnerRect.GetCenter();

  struct Notch {
    const char* what;
    float vertical, horizontal;
    bool shift;
  };
  // A Shift+wheel notch and a horizontal notch must each move the strip right without moving the
  // page.
  for (const Notch& notch : {Notch{"Shift+wheel", -1, 0, true}, Notch{"horizontal wheel", 0, -1, false}}) {
    const float before = strip->Scroll.x;
    turn_wheel(s, over, notch.vertical, notch.horizontal, notch.shift);
    EXPECT_GT(strip->Scroll.x, before) << notch.what;
    EXPECT_EQ(page->Scroll.y, page_at) << notch.what << " leaves the page where it was";
  }
  // One notch back leaves the strip short of its end, so the loop below starts from inside the
  // range.
  turn_wheel(s, over, 1, 0, true);
  EXPECT_LT(strip->Scroll.x, strip->ScrollMax.x);

  // Shift+wheel on (the toolkit moves a row by two lines a notch) reaches the last of the 20 posters, and
  // back to the first; the page stays.
  for (int i = 0; i < 120 && strip->Scroll.x < strip->ScrollMax.x; ++i) turn_wheel(s, over, -1, 0, true);
  EXPECT_EQ(strip->Scroll.x, strip->ScrollMax.x);
  const auto last = find_drawn("Nova film 20");
  ASSERT_TRUE(last.has_value()) << all_drawn_text();
  EXPECT_LE(last->max.x, strip->InnerRect.Max.x) << "the last poster's title in view";
  EXPECT_EQ(page->Scroll.y, page_at);
  for (int i = 0; i < 120 && strip->Scroll.x > 0; ++i) turn_wheel(s, over, 1, 0, true);
  EXPECT_EQ(strip->Scroll.x, 0.0f);
  EXPECT_EQ(page->Scroll.y, page_at);

  // The plain wheel over the row scrolls the page, which moves on past the row.
  const float towards = page_at < page->ScrollMax.y ? -1.0f : 1.0f;
  turn_wheel(s, over, towards);
  EXPECT_NE(page->Scroll.y, page_at);
  EXPECT_EQ(strip->Scroll.x, 0.0f);
}
