// The in-player channel list on a headless App with a stand-in player: the header, the search box, the
// playing channel's mark, zapping by a click, and only the visible rows laid out.
#include "ui/player/channel_list.hpp"

#include <gtest/gtest.h>

#include "app/lists/list_filter.hpp"
#include "ui/player/menu_host.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/widget_host.hpp"

namespace {

// Window-name prefix of the rows area. The header and search box also sit under "##channel list",
// so this longer prefix keeps row checks to the rows.
constexpr std::string_view kRows = "##channel list/##channel rows";
// The colour of the mark painted on the playing channel's row, looked for in the click test.
constexpr ImU32 kMarkDot = palette::rgb(0x00e5f0);

// The calls run in order: the catalogue must exist before play_channel indexes its live items, and
// the menu opens last so its settled frames already show the playing row. with_playlist supplies
// the active playlist that load_channels needs to install a catalogue.
struct ListHost : MenuHost {
  explicit ListHost(size_t channels, std::vector<Item> extra = {}) : MenuHost(with_playlist()) {
    load_channels(channels, std::move(extra));
    play_channel(0);
    open(PlayerMenu::ChannelList);
  }
};

// A live item with a chosen number, for catalogues built by hand or added after load_channels'
// numbered "Channel n" items. Its URL follows the same pattern.
Item channel(std::string name, uint32_t number) {
  Item item = make_item(Kind::Live, std::move(name));
  item.number = number;
  item.url = "http://tv.example/live/u/p/" + std::to_string(number) + ".ts";
  return item;
}

TEST(ChannelList, BodyHeightFollowsTheWindow) {
  // The expected values: 400 and 200 both give 200, so short windows get 200, while 1000 gives
  // 740.
  EXPECT_FLOAT_EQ(channel_list_body_height(400), 200);
  EXPECT_FLOAT_EQ(channel_list_body_height(1000), 740);
  EXPECT_FLOAT_EQ(channel_list_body_height(200), 200);
}

TEST(ChannelList, FilterKeepsOrderAndDropsWhatDoesNotMatch) {
  Catalog catalog;
  catalog.live = make_section({channel("World News", 1), channel("Sports", 2), channel("NEWS 24", 3)});
  // Position 7 is past the three items. Even an empty search drops it, though otherwise that
  // search keeps every position.
  const Positions all{0, 1, 2, 7};
  // Matching ignores case: "news" finds "World News" and "NEWS 24" at positions 0 and 2.
  EXPECT_EQ(narrow_by_search(all, catalog.live.items, "news"), (Positions{0, 2}));
  EXPECT_EQ(narrow_by_search(all, catalog.live.items, ""), (Positions{0, 1, 2}));
  // Positions come out in the order given, not sorted.
  EXPECT_EQ(narrow_by_search(Positions{2, 0}, catalog.live.items, "news"), (Positions{2, 0}));
}

TEST(ChannelList, HeaderNamesTheLiveTvCategory) {
  ListHost host(5);
  ImGuiWindow* window = ImGui::FindWindowByName(std::string(kChannelList).c_str());
  ASSERT_NE(window, nullptr);
  // In the 1280 × 740 window the list sits 380 px in from the right and 90 px down. Its size is
  // 368 × 508, a 480 px body (740 − 260) plus 2 × 14.
  EXPECT_FLOAT_EQ(window->Pos.x, 1280 - 380);
  EXPECT_FLOAT_EQ(window->Pos.y, 90);
  EXPECT_FLOAT_EQ(window->Size.x, 340 + 2 * 14);
  EXPECT_FLOAT_EQ(window->Size.y, 740 - 260 + 2 * 14);
  EXPECT_TRUE(host.shows("Channels", kChannelList));
  EXPECT_TRUE(host.shows("All channels", kChannelList));
  // load_channels files odd-numbered channels under "Odd", so this category keeps Channel 3 and
  // hides Channel 2.
  host.app.list_state(Kind::Live).category = "Odd";
  host.frame();
  EXPECT_TRUE(host.shows("Odd", kChannelList));
  EXPECT_TRUE(host.shows("Channel 3", kRows));
  EXPECT_FALSE(host.shows("Channel 2", kRows)) << "the Live TV list's category applies";
  // Clicking this glyph in the header must clear player_menu, which closes the list.
  ASSERT_TRUE(host.click_text("\xE2\x9C\x96", kChannelList));
  EXPECT_FALSE(host.app.playback.player_menu);
}

TEST(ChannelList, TypedSearchNarrowsTheListAndATrailingBlankIsIgnored) {
  ListHost host(3, {channel("World News", 4), channel("Sports One", 5), channel("Local news", 6)});
  // The search box is found by its placeholder text and clicked to take keyboard focus before
  // typing.
  ASSERT_TRUE(host.click_text("\xF0\x9F\x94\x8D  Find a channel", kChannelList));
  host.gui.io().AddInputCharactersUTF8("NEWS ");
  host.frame();
  host.frame();
  // The stored text keeps its trailing blank, and only matching drops it. That is why "World
  // News", with nothing after "News", still matches.
  EXPECT_EQ(host.app.playback.channel_filter, "NEWS ");
  EXPECT_TRUE(host.shows("World News", kRows));
  EXPECT_TRUE(host.shows("Local news", kRows));
  EXPECT_FALSE(host.shows("Sports One", kRows));
  EXPECT_FALSE(host.shows("Channel 1", kRows));
  // The list is closed for a frame and opened again, and the filter text must survive both.
  host.app.playback.player_menu.reset();
  host.frame();
  host.open(PlayerMenu::ChannelList);
  EXPECT_EQ(host.app.playback.channel_filter, "NEWS ") << "the search stays when the list is opened again";
}

TEST(ChannelList, FiltersOnlyWhenItsTextOrTheCatalogueChanges) {
  ListHost host(30);
  host.app.playback.channel_filter = "channel 1";
  host.frame();
  // computations counts filter passes. Its value after the first filtered frame is the baseline
  // that five more repaints must leave unchanged.
  const uint64_t filtered = host.app.kept.channel_list_rows.computations;
  for (int i = 0; i < 5; ++i) host.frame();
  EXPECT_EQ(host.app.kept.channel_list_rows.computations, filtered) << "the player repaints without a new filter pass";
  EXPECT_EQ(host.app.kept.channel_list_rows.positions->size(), 11u);  // 1 and 10 … 19

  host.app.playback.channel_filter = "channel 12";  // a letter typed narrows what was found
  host.frame();
  host.frame();
  // One more pass for the narrower text, and only Channel 12, at position 11, is left.
  EXPECT_EQ(host.app.kept.channel_list_rows.computations, filtered + 1);
  EXPECT_EQ(*host.app.kept.channel_list_rows.positions, (Positions{11}));
  EXPECT_TRUE(host.shows("Channel 12", kRows));

  // "channel 2" does not extend "channel 12", so the whole catalogue is searched again: Channel 2
  // and 20 to 29, 11 rows once more.
  host.app.playback.channel_filter = "channel 2";
  host.frame();
  EXPECT_EQ(host.app.kept.channel_list_rows.positions->size(), 11u) << "a changed text searches the whole list again";

  // refresh_playlist starts a load, and load_channels answers it with that load's sequence number,
  // so the new catalogue is accepted.
  host.app.refresh_playlist();
  ASSERT_TRUE(host.app.catalogue.loading);
  host.load_channels(3, {channel("Channel 2 HD", 4)});  // a new catalogue
  // The new catalogue holds Channel 1 to 3, then "Channel 2 HD" at position 3. The unchanged text
  // "channel 2" now keeps positions 1 and 3.
  EXPECT_EQ(*host.app.kept.channel_list_rows.positions, (Positions{1, 3}));
  EXPECT_TRUE(host.shows("Channel 2 HD", kRows));
}

TEST(ChannelList, ClickPlaysMarksSelectsAndKeepsTheListOpen) {
  ListHost host(6);
  // ListHost plays position 0, so Channel 1 starts with the highlight fill and the mark.
  EXPECT_TRUE(painted_behind(*find_drawn("Channel 1", kRows), palette::highlight_fill)) << "the playing channel";
  EXPECT_GT(painted(kMarkDot, find_drawn("Channel 1", kRows)->window.c_str()).count, 0);
  ASSERT_TRUE(host.click_text("Channel 4", kRows));
  ASSERT_TRUE(host.app.playback.now_playing);
  EXPECT_EQ(host.app.playback.now_playing->item.name, "Channel 4");
  // Zapping keeps the list open. The Live TV list's selection moves to the clicked row's position,
  // 3 for Channel 4.
  EXPECT_EQ(host.app.playback.player_menu, PlayerMenu::ChannelList);
  EXPECT_EQ(host.app.list_state(Kind::Live).selected, 3u);
  EXPECT_TRUE(painted_behind(*find_drawn("Channel 4", kRows), palette::highlight_fill));
  EXPECT_FALSE(painted_behind(*find_drawn("Channel 1", kRows), palette::highlight_fill));

  // Clicking the channel already playing still sends it to the player once more.
  const size_t plays = host.player->played.size();
  ASSERT_TRUE(host.click_text("Channel 4", kRows));
  EXPECT_EQ(host.player->played.size(), plays + 1) << "the playing channel loads again";
}

TEST(ChannelList, HoverFillsOtherRowsButNotTheMarkedOne) {
  ListHost host(4);
  host.move_to(find_drawn("Channel 1", kRows)->centre());
  host.frame();
  EXPECT_TRUE(painted_behind(*find_drawn("Channel 1", kRows), palette::highlight_fill));
  // The playing row keeps its highlight under the pointer and gets no hover fill. Another row
  // under the pointer gets the raised fill.
  EXPECT_EQ(painted(palette::raised_fill, find_drawn("Channel 1", kRows)->window.c_str()).count, 0);
  host.move_to(find_drawn("Channel 3", kRows)->centre());
  host.frame();
  EXPECT_TRUE(painted_behind(*find_drawn("Channel 3", kRows), palette::raised_fill));
}

TEST(ChannelList, TheNumberColumnFitsTheListsWidestNumber) {
  // Channel 100001 has the widest number in the list and sets the number column's width.
  ListHost host(3, {channel("Far Away", 100001)});
  ImGuiWindow* rows = ImGui::FindWindowByName(find_drawn("Channel 1", kRows)->window.c_str());
  ASSERT_NE(rows, nullptr);
  const float left = rows->InnerRect.Min.x;
  const std::optional<DrawnText> number = find_drawn("100001", kRows);
  ASSERT_TRUE(number.has_value()) << all_drawn_text();
  EXPECT_GE(number->min.x, left) << "the first digit is cut at the row's left";
  // Every row's number ends at the column's right edge; the names stay clear of the widest.
  std::optional<DrawnText> small;
  // Each number is a text run of its own, so a run of just "2" in the rows window is Channel 2's
  // number.
  for (const DrawnText& run : drawn_texts())
    if (run.text == "2" && run.window.starts_with(kRows)) small = run;
  ASSERT_TRUE(small.has_value()) << all_drawn_text();
  // Numbers are right-aligned: the one-digit "2" and the six-digit number end at the same x,
  // within 1.5 px.
  EXPECT_NEAR(small->max.x, number->max.x, 1.5f);
  EXPECT_GT(find_drawn("Far Away", kRows)->min.x, number->max.x + 56);
  EXPECT_EQ(host.app.kept.channel_list_rows.largest_number, 100001u);

  host.app.playback.channel_filter = "channel";  // the six-digit channel filtered out: the usual column
  host.frame();
  host.frame();
  EXPECT_EQ(host.app.kept.channel_list_rows.largest_number, 3u);
  // With largest_number back at 3, names start 104 px from the rows' inner left edge.
  EXPECT_NEAR(find_drawn("Channel 1", kRows)->min.x, left + 104, 1.5f);
  // Any number up to 9999 gets the 30 px column, and only a wider number makes it grow.
  EXPECT_FLOAT_EQ(channel_number_column(9), 30);
  EXPECT_FLOAT_EQ(channel_number_column(9999), 30);
  EXPECT_GT(channel_number_column(100001), 30);
}

TEST(ChannelList, OnlyVisibleRowsAreLaidOutAtBothEnds) {
  // There are 5000 channels, but only the rows in view are drawn.
  ListHost host(5000);
  const size_t at_top = find_all_drawn("Channel ", kRows).size();
  EXPECT_GT(at_top, 5u);
  // 480 / 46 is about 10.4, so roughly ten rows plus partly shown ones, well inside 5 to 20.
  EXPECT_LT(at_top, 20u) << "480 px of 46 px rows";
  EXPECT_TRUE(host.shows("Channel 1", kRows));
  // The pointer sits over the rows so that the wheel scrolls this list. Forty frames of a −100
  // wheel step reach the bottom.
  host.move_to(find_drawn("Channel 2", kRows)->centre());
  for (int i = 0; i < 40; ++i) {
    host.gui.io().MouseWheel = -100;
    host.frame();
  }
  EXPECT_TRUE(host.shows("Channel 5000", kRows)) << "scrolled to the end";
  EXPECT_FALSE(host.shows("Channel 1", kRows) && host.shows("Channel 10 ", kRows));
  // Near the end the drawn range is not cut short: as many rows are drawn as at the top.
  EXPECT_EQ(find_all_drawn("Channel ", kRows).size(), at_top) << "the range keeps its length at the end";
}

}  // namespace
