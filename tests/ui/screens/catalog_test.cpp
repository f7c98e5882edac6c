/*
 * Checks the catalogue screens (the Live TV list, the category panel, the movie and series poster
 * grids, and the right-click menus) in two ways. Pure layout helpers such as poster_grid,
 * catalog_panel_widths and category_rows are checked against tables of exact numbers. The other
 * tests draw whole headless frames through ScreenHost, then look at drawn text, window rects and
 * the App's state. Click points come from a child window's WorkRect, using the 58 px row pitch and
 * the 18 px gap between posters. Each frame test follows the same order: show a screen, run a few
 * frames so the layout settles, then read window rects and drive the mouse.
 */
#include "ui/screens/catalog.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_host.hpp"
#include "support/drawn_text.hpp"
#include "ui/widgets/interaction.hpp"

namespace {

// The id becomes the key suffix, the stream id and the channel number, so every assertion can name
// a row by its id. For example, channel(104, …) has the key "live:104" and a URL ending in
// "104.ts", which the copy-link test compares.
Item channel(uint64_t id, std::string name, std::string group) {
  Item item = make_item(Kind::Live, std::move(name), std::move(group));
  item.key = "live:" + std::to_string(id);
  item.stream_id = id;
  item.number = id;
  item.url = "http://tv.example:8080/live/user/pass/" + std::to_string(id) + ".ts";
  return item;
}

// A playable item becomes a Movie with a stream id and an .mkv URL. Otherwise it becomes a Series
// that has only a series_id and no URL, and its menu then shows 2 entries instead of 4.
Item movie(uint64_t id, std::string name, bool playable = true) {
  Item item = make_item(playable ? Kind::Movie : Kind::Series, std::move(name), "Drama", "7.5");
  item.key = (playable ? "movie:" : "series:") + std::to_string(id);
  if (playable) {
    item.stream_id = id;
    item.url = "http://tv.example:8080/movie/user/pass/" + std::to_string(id) + ".mkv";
  } else {
    item.series_id = id;
  }
  return item;
}

// Holds 40 channels with ids 101–140, 30 movies with ids 501–530 and 5 series with ids 901–905.
std::shared_ptr<Catalog> sample_catalog() {
  auto catalog = std::make_shared<Catalog>();
  std::vector<Item> live;
  // Odd i goes to News and even i to Sport, so "Channel 1" is News, "Channel 2" is Sport, and each
  // group holds 20 channels (the Sport filter test expects 20).
  for (uint64_t i = 1; i <= 40; ++i) live.push_back(channel(100 + i, "Channel " + std::to_string(i), i % 2 ? "News" : "Sport"));
  catalog->live = make_section(std::move(live));
  std::vector<Item> movies, series;
  for (uint64_t i = 1; i <= 30; ++i) movies.push_back(movie(500 + i, "Movie " + std::to_string(i)));
  for (uint64_t i = 1; i <= 5; ++i) series.push_back(movie(900 + i, "Series " + std::to_string(i), false));
  catalog->movies = make_section(std::move(movies));
  catalog->series = make_section(std::move(series));
  return catalog;
}

// The middle of filtered row `index` of the Live TV list (scrolled to the top), or of its star.
ImVec2 row_point(size_t index) {
  // Rows sit 58 px apart and the middle of a row is 28 px below its top. The x offset of 200 px
  // lands on the name, well clear of the star at the right edge. For example, index 3 gives y =
  // Min.y + 3 × 58 + 28 = Min.y + 202.
  ImGuiWindow* list = window_with_id("grid##live");
  EXPECT_NE(list, nullptr);
  return ImVec2(list->WorkRect.Min.x + 200, list->WorkRect.Min.y + static_cast<float>(index) * 58 + 28);
}
ImVec2 star_point(size_t index) {
  ImGuiWindow* list = window_with_id("grid##live");
  // Aims 24 px left of the list's right work edge, on the same row middle that row_point uses.
  return ImVec2(list->WorkRect.Max.x - 24, list->WorkRect.Min.y + static_cast<float>(index) * 58 + 28);
}
// The middle of the poster of card `index` in the first grid row.
ImVec2 card_point(Kind kind, size_t index, float card_width) {
  // The column pitch is the card width plus an 18 px gap, and a y of three quarters of the card
  // width falls inside the poster. For example, a width of 164.8 at index 1 gives x = Min.x +
  // 182.8 + 82.4.
  ImGuiWindow* grid = window_with_id(kind == Kind::Movie ? "grid##movies" : "grid##series");
  EXPECT_NE(grid, nullptr);
  return ImVec2(grid->WorkRect.Min.x + static_cast<float>(index) * (card_width + 18) + card_width / 2,
                grid->WorkRect.Min.y + card_width * 0.75f);
}

}  // namespace

// In every case the row height is 1.5 × card width + 48, e.g. 164.8 × 1.5 + 48 = 295.2 and 96 ×
// 1.5 + 48 = 192. The row count is the card count divided by the columns, rounded up: 11 cards in
// 5 columns give 3 rows, and 0 cards give 0 rows.
TEST(PosterGrid, ColumnsAndCardSizesFollowTheAvailableWidth) {
  struct Case {
    float width;
    size_t count;
    size_t columns;
    float card, row;
    size_t rows;
  };
  const Case cases[] = {
      {900, 11, 5, 164.8f, 295.2f, 3},  // the last of three rows holds one card
      {100, 4, 1, 96, 192, 4},
      {300, 10, 1, 210, 363, 10},       // one column wider than 210 is capped at 210
      {4000, 10, 23, 156.521f, 282.782f, 1},
      {900, 0, 5, 164.8f, 295.2f, 0},
  };
  for (const Case& c : cases) {
    // Each case's width is streamed into the failure messages so a failing row can be told apart.
    const PosterGrid grid = poster_grid(c.width, c.count);
    EXPECT_EQ(grid.columns, c.columns) << c.width;
    EXPECT_NEAR(grid.card_width, c.card, 1e-3) << c.width;
    EXPECT_NEAR(grid.row_height, c.row, 1e-3) << c.width;
    EXPECT_EQ(grid.rows, c.rows) << c.width;
  }
}

// The rows get available − categories − channels − 12 px. The channel panel shrinks from 340 to
// 224 while the rows hold 280 px, and after that the category panel shrinks from 250 to 160.
TEST(CatalogPanels, ExactWidthsWhileTheListKeeps280AndThenTheChannelPanelNarrowsFirst) {
  struct Case {
    float available;
    bool channel_panel;
    float categories, channels;
  };
  // Traced through the table: 992 − 250 − 340 − 12 = 390 px of rows. At 881 the channel panel
  // gives up 1 px so the rows keep 280. At 766, 766 − 250 − 224 − 12 = 280. At 672 both panels are
  // at their minimum, which leaves 276 px.
  const Case cases[] = {
      {992, true, 250, 340},  // the window's first size: 390 px of rows
      {882, true, 250, 340},  // exactly 280 px of rows
      {881, true, 250, 339},
      {800, true, 250, 258},
      {766, true, 250, 224},  // the channel panel at its narrowest
      {744, true, 228, 224},
      {672, true, 160, 224},  // the window's smallest size: both at their narrowest, 276 px of rows
      {400, true, 160, 224},
      {672, false, 250, 0},   // Movies and Series at the smallest size keep their panel
      {400, false, 160, 0},
  };
  for (const Case& c : cases) {
    const CatalogPanelWidths widths = catalog_panel_widths(c.available, c.channel_panel);
    EXPECT_FLOAT_EQ(widths.categories, c.categories) << c.available;
    EXPECT_FLOAT_EQ(widths.channels, c.channels) << c.available;
  }
  const CatalogPanelWidths smallest = catalog_panel_widths(672, true);
  // Even with both panels at their narrowest, the rows keep at least 200 px: 672 − 160 − 224 − 12
  // = 276.
  EXPECT_GE(672 - smallest.categories - smallest.channels - 12, 200);
}

TEST(LiveTvList, NamesAreReadableAtTheSmallestWindow) {
  // The central panel of the 960 x 600 window: 960 less the 240 px sidebar and its 24 px margins.
  ScreenHost host(provider_store(), sample_catalog());
  // Sets the 672 x 534 central panel worked out in the comment above.
  host.size = ImVec2(672, 534);
  host.show(Kind::Live);
  host.frames(3);
  ImGuiWindow* list = window_with_id("grid##live");
  ASSERT_NE(list, nullptr);
  EXPECT_GE(list->InnerRect.GetWidth(), 200);
  for (const char* name : {"Channel 1", "Channel 9", "News"}) {
    const std::optional<DrawnText> drawn = find_drawn(name, list->Name);
    ASSERT_TRUE(drawn.has_value()) << name << "\n" << all_drawn_text();
    // A drawn run ending with the cut marker would mean the name was shortened to fit.
    EXPECT_FALSE(drawn->text.ends_with("\xE2\x80\xA6")) << name << " is cut";
  }
  EXPECT_TRUE(drawn("Pick a channel")) << "the channel panel is still there";

  // Selecting row 0 fills the channel panel with its action buttons, so their right edges can be
  // checked against the panel's edge.
  host.app.list_state(Kind::Live).selected = 0;
  host.show(Kind::Live);
  host.frames(3);
  ImGuiWindow* panel = window_with_id("channel panel");
  ASSERT_NE(panel, nullptr);
  for (const char* button : {"Watch now", "Add to favorites", "Copy link"}) {
    const std::optional<DrawnText> label = find_drawn(button);
    ASSERT_TRUE(label.has_value()) << button << "\n" << all_drawn_text();
    EXPECT_LE(label->max.x, panel->Rect().Max.x) << button << " runs out of the panel";
  }
}

namespace {

// Channels named as large providers name them: a zero-padded number first, so that only a name's end
// tells one row from the next.
std::shared_ptr<Catalog> padded_catalog(std::vector<std::string> extra_names = {}) {
  // Builds ids 101–140. Any extra names are inserted at the front in the order given, with ids 200
  // + i, so extra name i is row i and every padded channel moves down by their count.
  auto catalog = std::make_shared<Catalog>();
  std::vector<Item> live;
  for (uint64_t id = 101; id <= 140; ++id) {
    const std::string number = std::to_string(id - 100);
    // Pads the number to 6 digits: id 101 gives "1" and 5 zeros, which is "Channel 000001 News
    // HD"; id 140 gives "Channel 000040 Sport HD".
    const std::string name = "Channel " + std::string(6 - number.size(), '0') + number + (id % 2 ? " News HD" : " Sport HD");
    live.push_back(channel(id, name, id % 2 ? "News" : "Sport"));
  }
  for (size_t i = 0; i < extra_names.size(); ++i) live.insert(live.begin() + static_cast<long>(i), channel(200 + i, extra_names[i], "News"));
  catalog->live = make_section(std::move(live));
  return catalog;
}

// The Live TV screen in the central panel of the 960 x 600 window: 960 less the 240 px sidebar and its
// 24 px margins.
void show_smallest(ScreenHost& host) {
  // Runs three frames so that the panel widths and list metrics read by the callers have settled.
  host.size = ImVec2(672, 534);
  host.show(Kind::Live);
  host.frames(3);
}

ImGuiWindow* shown_tooltip() {
  // An ImGui tooltip window can outlive the frame that opened it, so it counts as shown only while
  // it is Active.
  ImGuiWindow* tooltip = ImGui::FindWindowByName("##Tooltip_00");
  return tooltip != nullptr && tooltip->Active ? tooltip : nullptr;
}

}  // namespace

TEST(LiveTvList, NamesKeepTheirEndsAtTheSmallestWindowAlsoBesideTheStar) {
  ScreenHost host(provider_store(), padded_catalog());
  // Favouriting "Channel 000003 News HD" keeps its star drawn even when the row is not hovered, so
  // that name is checked beside a star.
  host.app.item_action(host.app.catalogue.catalog->live.items[2], ItemAction::ToggleFavorite, false);
  show_smallest(host);
  ImGuiWindow* list = window_with_id("grid##live");
  ASSERT_NE(list, nullptr);
  for (const char* name : {"Channel 000001 News HD", "Channel 000002 Sport HD", "Channel 000003 News HD",
                           "Channel 000004 Sport HD"}) {
    EXPECT_TRUE(find_drawn(name, list->Name).has_value()) << name << " is cut\n" << all_drawn_text();
  }
  // Hovering row 3 makes its star appear, and the name beside it must still fit whole.
  host.gui.io().MousePos = row_point(3);  // a hovered row shows its star
  host.frames(2);
  EXPECT_TRUE(find_drawn("Channel 000004 Sport HD", list->Name).has_value()) << all_drawn_text();
  EXPECT_EQ(shown_tooltip(), nullptr) << "a name shown whole has no hover text";
}

// Numbers as a provider of 1.76 million channels gives them: every digit inside the list, at the
// window's smallest size and in a wide window, and the names beside them still whole (also beside the
// star of a favourite).
TEST(LiveTvList, SixAndSevenDigitNumbersReadWholeBesideWholeNames) {
  // Gives channel numbers of up to 7 digits (1761000) beside the zero-padded names, with one short
  // number (5) among them.
  auto catalog = std::make_shared<Catalog>();
  const uint64_t numbers[] = {100000, 100001, 1761000, 5};
  const char* const names[] = {"Channel 000001 News HD", "Channel 000002 Sport HD", "Channel 000003 News HD",
                               "Channel 000005 Sport HD"};
  std::vector<Item> live;
  for (size_t i = 0; i < 4; ++i) live.push_back(channel(numbers[i], names[i], "News"));
  catalog->live = make_section(std::move(live));
  for (const ImVec2 size : {ImVec2(672, 534), ImVec2(1000, 700)}) {
    SCOPED_TRACE(size.x);
    ScreenHost host(provider_store(), catalog);
    // The second channel is favourited so that its number and name are checked beside a drawn star
    // at both window sizes.
    host.app.item_action(host.app.catalogue.catalog->live.items[1], ItemAction::ToggleFavorite, false);
    host.size = size;
    host.show(Kind::Live);
    host.frames(3);
    ImGuiWindow* list = window_with_id("grid##live");
    ASSERT_NE(list, nullptr);
    for (const char* number : {"100000", "100001", "1761000"}) {
      const std::optional<DrawnText> drawn = find_drawn(number, list->Name);
      ASSERT_TRUE(drawn.has_value()) << number << " is cut\n" << all_drawn_text();
      // The number's left edge must not start before the list's inner clip edge, which is where a
      // too-long number would be cut.
      EXPECT_GE(drawn->min.x, list->InnerClipRect.Min.x) << number << " runs past the list's left edge";
    }
    for (const char* name : names) EXPECT_TRUE(find_drawn(name, list->Name).has_value()) << name << " is cut";
  }
}

TEST(LiveTvList, ACutNameShowsWholeAsTheRowsHoverTextOfABoundedSize) {
  // Grows in steps of 22 characters until it reaches at least 600, so it wraps over several lines
  // in the hover text.
  std::string long_name = "Channel 000777 ";
  while (long_name.size() < 600) long_name += "Regional evening news ";
  std::string huge_name = "Channel 000888 ";
  // The shifted value is 2,097,152 'W's after the prefix. Their wrapped height must still stay
  // under 400 px.
  huge_name += std::string(2 << 20, 'W');
  ScreenHost host(provider_store(), padded_catalog({long_name, huge_name}));
  show_smallest(host);
  ImGuiWindow* list = window_with_id("grid##live");
  ASSERT_NE(list, nullptr);
  struct Case {
    size_t row;
    const char* start;
  };
  for (const Case& c : {Case{0, "Channel 000777 Regional evening news Regional"}, Case{1, "Channel 000888 WWWWWW"}}) {
    // 120 px in from the left lands on a row's name. The two extra names are rows 0 and 1.
    host.gui.io().MousePos = ImVec2(list->WorkRect.Min.x + 120, row_point(c.row).y);
    host.frames(3);  // the hover text takes its size from the frame before
    ImGuiWindow* tooltip = shown_tooltip();
    ASSERT_NE(tooltip, nullptr) << c.start;
    EXPECT_TRUE(find_drawn(c.start, "##Tooltip").has_value()) << all_drawn_text();
    // The hover text may be no wider than kHoverTextWidth plus the style padding on both sides,
    // with 1 px of slack.
    EXPECT_LE(tooltip->Size.x, kHoverTextWidth + 2 * ImGui::GetStyle().WindowPadding.x + 1);
    EXPECT_LT(tooltip->Size.y, 400) << c.start;
  }
  // Row 2 is the first padded channel, which fits whole, so hovering it must not open a hover
  // text.
  host.gui.io().MousePos = ImVec2(list->WorkRect.Min.x + 120, row_point(2).y);
  host.frames(3);
  EXPECT_EQ(shown_tooltip(), nullptr) << "Channel 000001 News HD is shown whole";
}

TEST(LiveTvList, WatchNowStaysInViewOfTheSmallestWindowWithAHugeName) {
  // The name grows past 200,000 characters. Selecting row 0 puts this name in the channel panel
  // above the button.
  std::string huge_name;
  while (huge_name.size() < 200'000) huge_name += "Word ";
  ScreenHost host(provider_store(), padded_catalog({huge_name}));
  host.app.list_state(Kind::Live).selected = 0;
  show_smallest(host);
  ImGuiWindow* panel = window_with_id("channel panel");
  ASSERT_NE(panel, nullptr);
  const std::optional<DrawnText> watch = find_drawn("Watch now");
  ASSERT_TRUE(watch.has_value()) << all_drawn_text();
  // The button's bottom edge must lie inside the panel's visible inner rect without any scrolling.
  EXPECT_LE(watch->max.y, panel->InnerRect.Max.y) << "reached only by scrolling";
}

// The filter box appears only from 9 groups upward. Matching trims the typed text, lower-cases it
// and looks for it inside each group: "  sport " matches "Sports", "eSports" and "SPORT HD".
TEST(CategoryPanel, FilterBoxFromNineCategoriesAndRowsMatchingTheTrimmedLowerCasedText) {
  std::vector<Item> items;
  for (const char* group : {"Sports", "News", "eSports", "Kids", "SPORT HD", "Music", "Films", "Docs"})
    items.push_back(make_item(Kind::Live, std::string("in ") + group, group));
  Section eight = make_section(items);
  EXPECT_FALSE(shows_category_filter(eight));
  items.push_back(make_item(Kind::Live, "in Travel", "Travel"));
  Section nine = make_section(items);
  EXPECT_TRUE(shows_category_filter(nine));

  // Each entry is a group index into nine.groups, and nullopt stands for the "All channels" row.
  const std::vector<std::optional<size_t>> sport = category_rows(nine, "  sport ");
  ASSERT_EQ(sport.size(), 4u);
  EXPECT_EQ(sport[0], std::nullopt);  // "All channels" stays first
  EXPECT_EQ(nine.groups[*sport[1]], "Sports");
  EXPECT_EQ(nine.groups[*sport[2]], "eSports");
  EXPECT_EQ(nine.groups[*sport[3]], "SPORT HD");
  // Empty text keeps all 9 groups plus the All row, which makes 10. Text that matches nothing
  // leaves only the All row.
  EXPECT_EQ(category_rows(nine, "").size(), 10u);
  EXPECT_EQ(category_rows(nine, "zzz").size(), 1u);
}

TEST(LiveTvList, ClickSelectsAndAsksForTheGuideStarTogglesDoubleClickPlays) {
  ScreenHost host(provider_store(), sample_catalog());
  host.show(Kind::Live);
  host.frames(2);
  // Row 1 is "Channel 2" with id 102. Selecting it queues one guide fetch for that id.
  host.click(row_point(1));
  EXPECT_EQ(host.app.list_state(Kind::Live).selected, std::optional<size_t>(1));
  ASSERT_EQ(host.h.guide_jobs.size(), 1u);
  EXPECT_EQ(host.h.guide_jobs[0].item_id, 102u);
  host.frames(3);  // the channel panel asks every frame; a running fetch is not repeated
  EXPECT_EQ(host.h.guide_jobs.size(), 1u);

  // Row 3 is "Channel 4", whose key is "live:104". Its star changes the favourites without moving
  // the selection.
  host.click(star_point(3));
  EXPECT_EQ(host.app.list_state(Kind::Live).selected, std::optional<size_t>(1));  // the star selects nothing
  ASSERT_EQ(host.app.store.favorites.size(), 1u);
  EXPECT_EQ(host.app.store.favorites[0].item.key, "live:104");
  EXPECT_EQ(host.h.last_saved.favorites.size(), 1u);  // saved at once
  ASSERT_FALSE(host.app.toasts.empty());
  EXPECT_EQ(host.app.toasts.back().text, "Added \u201cChannel 4\u201d to favorites");
  host.frames(30);  // half a second: the next click is not the second of a double click
  host.click(star_point(3));
  EXPECT_TRUE(host.app.store.favorites.empty());
  EXPECT_TRUE(host.h.last_saved.favorites.empty());
  EXPECT_EQ(host.app.toasts.back().text, "Removed \u201cChannel 4\u201d from favorites");

  host.frames(30);
  // Row 5 is "Channel 6", whose key is "live:106". A double click both selects and starts
  // playback.
  host.double_click(row_point(5));
  EXPECT_EQ(host.app.list_state(Kind::Live).selected, std::optional<size_t>(5));
  ASSERT_TRUE(host.app.playback.now_playing.has_value());
  EXPECT_EQ(host.app.playback.now_playing->item.key, "live:106");
}

TEST(LiveTvList, RowMenuCopiesTheStreamLinkAndTogglesTheFavourite) {
  ScreenHost host(provider_store(), sample_catalog());
  host.show(Kind::Live);
  host.frames(2);
  // On a live row the menu holds 3 entries, and entry 2 copies the stream URL of row 0 (id 101).
  host.right_click(row_point(0));
  ImGuiWindow* menu = open_popup();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu_entries(menu), 3);
  host.click(menu_entry(menu, 2));  // "📋  Copy stream link"
  EXPECT_EQ(host.h.copied, std::vector<std::string>{"http://tv.example:8080/live/user/pass/101.ts"});
  ASSERT_FALSE(host.app.toasts.empty());
  EXPECT_EQ(host.app.toasts.back().text, "Stream link copied");
  // Choosing an entry closes the menu.
  EXPECT_EQ(open_popup(), nullptr);

  host.right_click(row_point(2));
  menu = open_popup();
  ASSERT_NE(menu, nullptr);
  // Entry 1 of row 2's menu favourites "Channel 3", whose key is "live:103".
  host.click(menu_entry(menu, 1));  // "★  Add to favorites"
  ASSERT_EQ(host.app.store.favorites.size(), 1u);
  EXPECT_EQ(host.app.store.favorites[0].item.key, "live:103");
}

TEST(LiveTvList, AChannelNameOfAMegabyteIsShownCutInThePanel) {
  auto catalog = sample_catalog();
  std::vector<Item> live = catalog->live.items;
  // Swaps channel 101 for one whose name is 1,048,576 'W's, keeping the rest of the sample
  // catalogue.
  live[0] = channel(101, std::string(1 << 20, 'W'), "News");
  catalog->live = make_section(std::move(live));
  ScreenHost host(provider_store(), catalog);
  host.app.list_state(Kind::Live).selected = 0;
  host.show(Kind::Live);
  host.frames(2);
  ImGuiWindow* panel = window_with_id("channel panel");
  ASSERT_NE(panel, nullptr);
  // A content height under 2000 px shows the name was cut before wrapping, not wrapped whole.
  EXPECT_LT(panel->ContentSize.y, 2000) << "the whole name wrapped into the panel";
  EXPECT_EQ(host.app.catalogue.catalog->live.items[0].name.size(), size_t{1} << 20) << "what is stored stays whole";
}

TEST(LiveTvList, CategoryRowsFilterTheListAndSendItBackToTheTop) {
  ScreenHost host(provider_store(), sample_catalog());
  host.show(Kind::Live);
  host.frames(2);
  ImGuiWindow* categories = window_with_id("category rows##live");
  ASSERT_NE(categories, nullptr);
  // Rows: "All channels", "News", "Sport" (the section's order), 36 px apart.
  host.click(ImVec2(categories->WorkRect.Min.x + 60, categories->WorkRect.Min.y + 2 * 36 + 17));
  EXPECT_EQ(host.app.list_state(Kind::Live).category, std::optional<std::string>("Sport"));
  // Sport holds the 20 even-numbered channels of the sample catalogue.
  EXPECT_EQ(host.app.filtered_items(*host.app.catalogue.catalog, Kind::Live, false)->size(), 20u);
  // The click sets scroll_to. The list applies it in the next frame and clears it, which the check
  // below confirms.
  host.frame();
  EXPECT_EQ(host.app.list_state(Kind::Live).scroll_to, std::nullopt);  // applied once by the list
  // Row 0 is "All channels", which clears the category filter.
  host.click(ImVec2(categories->WorkRect.Min.x + 60, categories->WorkRect.Min.y + 17));
  EXPECT_EQ(host.app.list_state(Kind::Live).category, std::nullopt);
}

TEST(PosterGridScreen, CardsOfEveryColumnFitBesideTheScrollBar) {
  ScreenHost host(provider_store(), sample_catalog());
  host.show(Kind::Movie);
  host.frames(3);
  ImGuiWindow* grid = window_with_id("grid##movies");
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(grid->ScrollbarY) << "30 movies take more than one screen";
  // If the content ran wider than the work rect, the last column of posters would lie under the
  // scroll bar.
  EXPECT_LE(grid->ContentSize.x, grid->WorkRect.GetWidth()) << "the last column is cut by the scroll bar";
}

TEST(PosterGridScreen, CardOpensDetailsAndItsMenuOffersWhatTheItemAllows) {
  ScreenHost host(provider_store(), sample_catalog());
  host.show(Kind::Movie);
  host.frames(2);
  ImGuiWindow* grid = window_with_id("grid##movies");
  ASSERT_NE(grid, nullptr);
  // Rebuilds the screen's own grid from the work-rect width and the 30 movies, so card_point aims
  // where the cards are drawn.
  const float width = poster_grid(grid->WorkRect.GetWidth(), 30).card_width;

  // Card 1 of the first row is movie 502.
  host.click(card_point(Kind::Movie, 1, width));
  ASSERT_TRUE(host.app.dialogs.details.has_value());
  EXPECT_EQ(host.app.dialogs.details->key, "movie:502");
  host.app.dialogs.details.reset();

  // Card 0 is movie 501. A playable item's menu has 4 entries, and entry 3 copies its .mkv URL.
  host.right_click(card_point(Kind::Movie, 0, width));
  ImGuiWindow* menu = open_popup();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu_entries(menu), 4);  // Play, Details, Add to favorites, Copy link
  host.click(menu_entry(menu, 3));
  EXPECT_EQ(host.h.copied, std::vector<std::string>{"http://tv.example:8080/movie/user/pass/501.mkv"});
  EXPECT_EQ(host.app.toasts.back().text, "Stream link copied");

  host.show(Kind::Series);
  host.frames(2);
  // A series card has no stream URL, so its menu holds only Details and the favourite entry.
  host.right_click(card_point(Kind::Series, 0, width));
  menu = open_popup();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu_entries(menu), 2);  // Details and the favourite entry
  host.click(menu_entry(menu, 0));
  ASSERT_TRUE(host.app.dialogs.details.has_value());
  EXPECT_EQ(host.app.dialogs.details->key, "series:901");
}

TEST(LiveTvList, ShowInLiveTvOnTheFirstVisitScrollsTheChannelIntoView) {
  auto catalog = std::make_shared<Catalog>();
  std::vector<Item> live;
  // Loads 100 channels, more than one screen of rows, so channel 55 starts out of view.
  for (uint64_t i = 1; i <= 100; ++i) live.push_back(channel(100 + i, "Channel " + std::to_string(i), "News"));
  catalog->live = make_section(std::move(live));
  ScreenHost host(provider_store(), catalog);
  // As from a search result or a favourite, before the Live TV list was ever drawn.
  host.app.show_in_live_list(host.app.catalogue.catalog->live.items[54]);
  host.show(Kind::Live);
  host.frames(3);
  ImGuiWindow* list = window_with_id("grid##live");
  ASSERT_NE(list, nullptr);
  // Row 54 starts at 54 × 58 = 3132 px in the list's content. The check below also wants its 56 px
  // of height inside the viewport.
  const float row_top = 54 * 58.0f;
  EXPECT_GE(row_top, list->Scroll.y);
  EXPECT_LE(row_top + 56, list->Scroll.y + list->InnerRect.GetHeight()) << "channel 55 in view";
  EXPECT_EQ(host.app.list_state(Kind::Live).scroll_to, std::nullopt) << "asked for once it shows";
  // The list is the user's to scroll again.
  host.gui.io().MousePos = list->InnerRect.GetCenter();
  // One notch up. The list must no longer be held at the row it scrolled to.
  host.gui.io().MouseWheel = 1;
  host.frames(2);
  EXPECT_LT(list->Scroll.y, located_row_offset(54));
}

namespace {

// The drawn runs of `text` that lie inside `menu`.
std::vector<DrawnText> inside(ImGuiWindow* menu, std::string_view text) {
  // Keeps only the runs whose centre lies inside the menu's rect, since the same label may be
  // drawn elsewhere on the screen.
  std::vector<DrawnText> found;
  for (const DrawnText& run : find_all_drawn(text))
    if (menu->Rect().Contains(run.centre())) found.push_back(run);
  return found;
}

}  // namespace

TEST(RightClickMenus, RowAndPosterMenusKeepTheirInnerMargins) {
  // A glyph's drawn box may reach a pixel past the line its text lays out (its ink beyond its advance,
  // a descender below the line).
  constexpr float kInk = 1;
  struct Case {
    Kind kind;
    const char* last_entry;
  };
  // The live row menu and the poster menu end with different last entries. Both are checked for
  // the same margins.
  for (const Case& c : {Case{Kind::Live, "Copy stream link"}, Case{Kind::Movie, "Copy link"}}) {
    SCOPED_TRACE(c.last_entry);
    ScreenHost host(provider_store(), sample_catalog());
    const ImVec2 padding = ImGui::GetStyle().WindowPadding;
    ASSERT_GT(padding.x, 0.0f);
    host.show(c.kind);
    host.frames(2);
    ImVec2 at;
    if (c.kind == Kind::Live) {
      at = row_point(0);
    } else {
      ImGuiWindow* grid = window_with_id("grid##movies");
      ASSERT_NE(grid, nullptr);
      at = card_point(Kind::Movie, 0, poster_grid(grid->WorkRect.GetWidth() + 4, 30).card_width);
    }
    host.right_click(at);
    ImGuiWindow* menu = open_popup();
    ASSERT_NE(menu, nullptr);
    // The popup must keep the style's WindowPadding instead of overriding it.
    EXPECT_EQ(menu->WindowPadding.x, padding.x);
    EXPECT_EQ(menu->WindowPadding.y, padding.y);
    const std::vector<DrawnText> play = inside(menu, "\xE2\x96\xB6");
    ASSERT_FALSE(play.empty()) << all_drawn_text();
    // The glyph that starts the first menu entry must begin at or past the menu's left padding.
    EXPECT_GE(play.front().min.x, menu->Pos.x + padding.x);
    const std::vector<DrawnText> last = inside(menu, c.last_entry);
    ASSERT_EQ(last.size(), 1u) << all_drawn_text();
    // The bottom and right of the last entry must stay inside the padding, with kInk of slack.
    EXPECT_LE(last.front().max.y, menu->Pos.y + menu->Size.y - padding.y + kInk) << "the last entry whole";
    EXPECT_LE(last.front().max.x, menu->Pos.x + menu->Size.x - padding.x + kInk);
  }
}
