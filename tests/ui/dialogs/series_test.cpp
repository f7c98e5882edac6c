/*
 * Tests the episode items and labels built from a series and one of its episodes, then the series
 * details dialog as a FramedApp draws it. The dialog tests open the series with open_details and
 * write a FetchState into catalogue.series_info under series id 901. They then run frames and
 * check the drawn text, catalogue.selected_season, the store's recent list, or ImGui windows such
 * as the chip row and the tooltip.
 */
#include "ui/dialogs/series.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/drawn_text.hpp"
#include "support/frame_harness.hpp"
#include "ui/dialogs/details.hpp"
#include "ui/screens/screen_host.hpp"

namespace {

// The logo and group set here are what every episode item built from this series must carry.
Item lost_cities() {
  Item item = make_item(Kind::Series, "Lost Cities", "Drama");
  item.key = "series:901";
  item.series_id = 901;
  item.logo = "http://img.example/lost.jpg";
  return item;
}

// Each url is built from season * 1000 + number, so season 2, episode 5 gives 2005.mkv; urls stay
// distinct while episode numbers are under 1000.
Episode episode(std::string id, uint32_t season, uint32_t number, std::string title = "") {
  Episode e;
  e.id = std::move(id);
  e.season = season;
  e.episode_num = number;
  e.title = std::move(title);
  e.url = "http://tv.example:8080/series/user/pass/" + std::to_string(season * 1000 + number) + ".mkv";
  return e;
}

struct SeriesWindow {
  FramedApp f{provider_store()};
  App& app = f.app;

  // The ready info is written after open_details, so the first frames already find it under id
  // 901.
  void open(SeriesInfo info) {
    app.open_details(lost_cities());
    app.catalogue.series_info.insert_or_assign(901, FetchState<SeriesInfo>::ready(std::move(info)));
    frames();
  }
  void frames(int n = 3) {
    for (int i = 0; i < n; ++i) f.frame();
  }
  void click_text(std::string_view text) { f.click_text(text); }
};

}  // namespace

TEST(SeriesEpisodes, PlayedEpisodeNamesAndSecondLines) {
  struct Case {
    Episode episode;
    const char* name;
    const char* title;
    const char* subtitle;
  };
  // Numbers are padded to two digits and wider ones kept whole (S10E123). An empty title falls
  // back to Episode and the number. Season 0 reads Season 0 in the subtitle but Specials on its
  // chip.
  const Case cases[] = {
      {episode("25", 2, 5, "The Gate"), "Lost Cities \xC2\xB7 S02E05", "The Gate", "Season 2 \xC2\xB7 The Gate"},
      {episode("x", 10, 123, "Far"), "Lost Cities \xC2\xB7 S10E123", "Far", "Season 10 \xC2\xB7 Far"},
      {episode("7", 1, 7), "Lost Cities \xC2\xB7 S01E07", "Episode 7", "Season 1 \xC2\xB7 Episode 7"},
      {episode("0", 0, 1, "Making of"), "Lost Cities \xC2\xB7 S00E01", "Making of", "Season 0 \xC2\xB7 Making of"},
  };
  for (const Case& c : cases) {
    const Item item = episode_item(lost_cities(), c.episode);
    EXPECT_EQ(item.name, c.name);
    EXPECT_EQ(item.key, "episode:" + c.episode.id);
    EXPECT_EQ(item.kind, Kind::Series);
    EXPECT_EQ(item.url, c.episode.url);
    EXPECT_EQ(item.logo, "http://img.example/lost.jpg");
    EXPECT_EQ(item.group, "Drama");
    EXPECT_EQ(item.series_id, 901u);
    EXPECT_FALSE(item.stream_id);
    EXPECT_EQ(episode_title(c.episode), c.title);
    EXPECT_EQ(episode_subtitle(c.episode), c.subtitle);
  }
  EXPECT_EQ(season_chip_label(0, 3), "Specials  \xC2\xB7  3");
  EXPECT_EQ(season_chip_label(2, 10), "Season 2  \xC2\xB7  10");
}

// Both episodes have empty ids, yet each must still get its own recent entry.
TEST(SeriesEpisodes, EpisodesWithoutAnIdKeepTheirOwnHistoryEntries) {
  SeriesWindow w;
  SeriesInfo info;
  info.seasons = {{1, {episode("", 1, 1, "First"), episode("", 1, 2, "Second")}}};
  w.open(info);
  w.click_text("First");
  ASSERT_TRUE(w.app.playback.now_playing);
  // Playing closed the details window, so playback is stopped and the series reopened before the
  // second episode is clicked.
  w.app.stop_playback();
  w.app.open_details(lost_cities());
  w.frames();
  w.click_text("Second");
  // Newest entry first. Each key is the episode's url, so two episodes without ids never share one
  // entry.
  ASSERT_EQ(w.app.store.recent.size(), 2u);
  EXPECT_EQ(w.app.store.recent[0].item.name, "Lost Cities \xC2\xB7 S01E02");
  EXPECT_EQ(w.app.store.recent[0].subtitle, "Season 1 \xC2\xB7 Second");
  EXPECT_EQ(w.app.store.recent[0].item.key, info.seasons[0].second[1].url);
  EXPECT_EQ(w.app.store.recent[1].item.name, "Lost Cities \xC2\xB7 S01E01");
  EXPECT_EQ(w.app.store.recent[1].item.key, info.seasons[0].second[0].url);
}

// Three states in turn. Loading comes first, then a failure whose message is appended to the
// couldn't-load sentence, then ready info with no seasons, which still prints 0 seasons in the
// meta line.
TEST(SeriesEpisodes, StatesBeforeTheEpisodes) {
  SeriesWindow w;
  w.app.open_details(lost_cities());
  w.frames();
  EXPECT_TRUE(drawn("Loading episodes\xE2\x80\xA6"));
  w.app.catalogue.series_info.insert_or_assign(901, FetchState<SeriesInfo>::failed("The provider answered HTTP 500."));
  w.frames();
  EXPECT_TRUE(drawn("Couldn't load the episodes. The provider answered HTTP 500."));
  w.app.catalogue.series_info.insert_or_assign(901, FetchState<SeriesInfo>::ready(SeriesInfo{}));
  w.frames();
  EXPECT_TRUE(drawn("No episodes are available for this series yet."));
  EXPECT_TRUE(drawn("0 seasons"));
}

TEST(SeriesEpisodes, SeasonChipsChooseTheListedSeason) {
  SeriesWindow w;
  // A season left over from another series; opening must reset it to the first listed season, here
  // 1.
  w.app.catalogue.selected_season = 3;  // from an earlier series: opening resets it
  SeriesInfo info;
  info.seasons = {{1, {episode("a", 1, 1, "Arrival"), episode("b", 1, 12, "Bridges")}},
                  {2, {episode("c", 2, 1, "Crossing"), episode("d", 2, 2, "Dunes"), episode("e", 2, 3, "Embers")}}};
  w.open(info);
  EXPECT_EQ(w.app.catalogue.selected_season, 1u);
  // Each chip gives the season and its episode count, and only the selected season's episodes are
  // drawn.
  EXPECT_TRUE(drawn("Season 1  \xC2\xB7  2"));
  EXPECT_TRUE(drawn("Arrival"));
  EXPECT_FALSE(drawn("Crossing"));
  w.click_text("Season 2  \xC2\xB7  3");
  EXPECT_EQ(w.app.catalogue.selected_season, 2u);
  EXPECT_TRUE(drawn("Crossing"));
  EXPECT_FALSE(drawn("Arrival"));
}

// Season 0 is chosen when it is the only season. Its 40 episodes overflow the list, so the last
// one is not drawn.
TEST(SeriesEpisodes, OnlySpecialsAreChosenAndLongSeasonsScroll) {
  SeriesWindow w;
  SeriesInfo info;
  std::vector<Episode> many;
  for (uint32_t i = 1; i <= 40; ++i) many.push_back(episode("s" + std::to_string(i), 0, i, "Extra " + std::to_string(i)));
  info.seasons = {{0, many}};
  w.open(info);
  EXPECT_EQ(w.app.catalogue.selected_season, 0u);
  EXPECT_TRUE(drawn("Specials  \xC2\xB7  40"));
  EXPECT_TRUE(drawn("Extra 1"));
  EXPECT_FALSE(drawn("Extra 40")) << "the list holds at most 320 px";
}

TEST(SeriesEpisodes, FifteenSeasonsReachTheLastOneInTheSmallestWindow) {
  SeriesWindow w;
  // In a 960 by 600 screen, fifteen chips overflow the width and the chip row gets a horizontal
  // scrollbar.
  w.f.gui.io().DisplaySize = ImVec2(960, 600);
  SeriesInfo info;
  for (uint32_t season = 1; season <= 15; ++season)
    info.seasons.push_back({season, {episode("e" + std::to_string(season), season, 1, "Opening of " + std::to_string(season))}});
  w.open(info);
  ImGuiWindow* chips = window_with_id("seasons");
  ASSERT_NE(chips, nullptr);
  EXPECT_TRUE(chips->ScrollbarX) << "the row's horizontal bar";
  EXPECT_FALSE(drawn("Season 15  \xC2\xB7  1"));
  ImGuiIO& io = w.f.gui.io();
  // A vertical wheel over the chip row scrolls it sideways. The loop stops at the end or after 40
  // steps of two frames each.
  io.MousePos = chips->InnerRect.GetCenter();
  for (int i = 0; i < 40 && chips->Scroll.x < chips->ScrollMax.x; ++i) {
    io.MouseWheel = -1;
    w.frames(2);
  }
  // ScrollMax above zero proves the row overflowed, and Scroll equal to it proves the wheel
  // reached the last chip.
  ASSERT_GT(chips->ScrollMax.x, 0.0f);
  EXPECT_EQ(chips->Scroll.x, chips->ScrollMax.x);
  w.click_text("Season 15  \xC2\xB7  1");
  EXPECT_EQ(w.app.catalogue.selected_season, 15u);
  EXPECT_TRUE(drawn("Opening of 15"));
}

TEST(SeriesEpisodes, AnEpisodesHugePlotIsAShortHoverText) {
  SeriesWindow w;
  // The loop appends a 30-byte sentence until the plot passes 16,000 bytes.
  Episode pilot = episode("p", 1, 1, "Pilot");
  while (pilot.plot.size() < 16'000) pilot.plot += "A long night in the old city. ";
  SeriesInfo info;
  info.seasons = {{1, {pilot}}};
  w.open(info);
  const std::optional<DrawnText> title = find_drawn("Pilot");
  ASSERT_TRUE(title.has_value()) << all_drawn_text();
  // Hovering over the drawn title opens the episode's hover text.
  w.f.gui.io().MousePos = title->centre();
  w.frames(3);  // the hover text takes its size from the frame before
  // ImGui names the first tooltip window of a frame ##Tooltip_00.
  ImGuiWindow* tooltip = ImGui::FindWindowByName("##Tooltip_00");
  ASSERT_TRUE(tooltip != nullptr && tooltip->Active);
  EXPECT_TRUE(find_drawn("A long night in the old city.", "##Tooltip").has_value());
  // The hover text must stay shorter than the 600 px smallest screen, so the long plot is shown
  // cut short.
  EXPECT_LT(tooltip->Size.y, 600) << "taller than the smallest window";
}
