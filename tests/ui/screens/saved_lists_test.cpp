#include "ui/screens/saved_lists.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "support/frame_harness.hpp"
#include "support/drawn_text.hpp"

namespace {

Item saved_item(Kind kind, uint64_t id, std::string name, std::string group = "Drama") {
  Item item = make_item(kind, std::move(name), std::move(group));
  item.key = "k" + std::to_string(id);
  item.url = "http://tv.example:8080/x/user/pass/" + std::to_string(id) + ".ts";
  if (kind == Kind::Live) item.stream_id = id;
  return item;
}

Saved saved(uint64_t playlist, Item item, std::string subtitle = "", int64_t at = 1'699'999'000) {
  return Saved{playlist, std::move(item), at, std::move(subtitle)};
}

Store two_playlists() { return paired_store({m3u_file_playlist(1), m3u_file_playlist(2)}); }

struct SavedScreen {
  FramedApp f;
  App& app = f.app;

  explicit SavedScreen(Store store, Screen::Tag screen) : f(std::move(store)) {
    app.navigation.screen = Screen{screen};
    frames();
  }
  void frames(int n = 3) {
    for (int i = 0; i < n; ++i) f.frame();
  }
  void click_at(ImVec2 at) {
    f.gui.click(at, [&] { app.update(f.h.ctx); });
    f.frame();
  }
  void click_text(std::string_view text) { f.click_text(text); }
};

}  // namespace

TEST(SavedLists, Texts) {
  EXPECT_EQ(favorites_tab_label(Kind::Live, 0), "\xF0\x9F\x93\xBA  Live TV   0");
  EXPECT_EQ(favorites_tab_label(Kind::Movie, 12), "\xF0\x9F\x8E\xAC  Movies   12");
  EXPECT_EQ(favorites_tab_label(Kind::Series, 3), "\xF0\x9F\x8E\x9E  Series   3");
  EXPECT_EQ(no_favorites_title(Kind::Live), "No favorite live tv");
  EXPECT_EQ(no_favorites_title(Kind::Movie), "No favorite movies");
  EXPECT_EQ(no_favorites_title(Kind::Series), "No favorite series");
  EXPECT_EQ(history_second_line(saved(1, saved_item(Kind::Movie, 1, "Film", "Cinema"))), "\xF0\x9F\x8E\xAC  Cinema");
  EXPECT_EQ(history_second_line(saved(1, saved_item(Kind::Series, 2, "Show \xC2\xB7 S01E02"), "Season 1 \xC2\xB7 Two")),
            "\xF0\x9F\x8E\x9E  Season 1 \xC2\xB7 Two");
}

TEST(SavedLists, EmptyStatesWithoutAnActivePlaylist) {
  Store store = two_playlists();
  store.active.reset();
  store.favorites = {saved(1, saved_item(Kind::Movie, 1, "Film"))};
  store.recent = {saved(1, saved_item(Kind::Movie, 1, "Film"))};
  SavedScreen s(store, Screen::Favorites);
  s.app.change_library_unsaved([&](Store& library) { library.active.reset(); });  // start-up makes the first playlist active
  s.frames();
  EXPECT_TRUE(drawn("No favorites yet"));
  EXPECT_TRUE(drawn("Click the star next to a channel, or right-click a movie or series, to save it here."));
  s.app.navigation.screen = Screen{Screen::Recent};
  s.frames();
  EXPECT_TRUE(drawn("Nothing watched yet"));
  EXPECT_TRUE(drawn("Channels, movies and episodes you play will show up here."));
}

TEST(SavedLists, TabsCountEveryFavouriteOfThePlaylistWhateverTheSearch) {
  Store store = two_playlists();
  store.favorites = {saved(1, saved_item(Kind::Movie, 1, "Alpha")), saved(2, saved_item(Kind::Live, 2, "Elsewhere")),
                     saved(1, saved_item(Kind::Movie, 3, "Beta"))};
  SavedScreen s(store, Screen::Favorites);
  EXPECT_TRUE(drawn("\xF0\x9F\x93\xBA  Live TV   0"));
  EXPECT_TRUE(drawn("\xF0\x9F\x8E\xAC  Movies   2"));
  EXPECT_TRUE(drawn("\xF0\x9F\x8E\x9E  Series   0"));
  EXPECT_TRUE(drawn("No favorite live tv"));
  EXPECT_TRUE(drawn("Items you star will show up here."));

  s.click_text("Movies   2");
  EXPECT_EQ(s.app.navigation.favorites_tab, Kind::Movie);
  EXPECT_TRUE(drawn("Alpha"));
  EXPECT_TRUE(drawn("Beta"));
  s.app.navigation.search = "  zzz ";
  s.frames();
  EXPECT_TRUE(drawn("Movies   2"));
  EXPECT_TRUE(drawn("No favorite movies"));
  EXPECT_TRUE(drawn("Nothing matches your search."));
  s.app.navigation.search = "ALP";
  s.frames();
  EXPECT_TRUE(drawn("Alpha"));
  EXPECT_FALSE(drawn("Beta"));

  s.click_text("Alpha");
  ASSERT_TRUE(s.app.dialogs.details);
  EXPECT_EQ(s.app.dialogs.details->key, "k1");
}

TEST(SavedLists, LiveFavouriteRowsStarClickAndDoubleClick) {
  Store store = two_playlists();
  store.favorites = {saved(1, saved_item(Kind::Live, 7, "Seven News", "News")),
                     saved(1, saved_item(Kind::Live, 8, "Eight Sport", "Sport"))};
  SavedScreen s(store, Screen::Favorites);
  auto row = find_all_drawn("Eight Sport");
  ASSERT_EQ(row.size(), 1u);
  // The star sits 24 px from the row's right end; the list fills the central panel.
  const float right = 1280 - 24;
  s.click_at(ImVec2(right - 24 - 1, row[0].centre().y));
  ASSERT_EQ(s.app.store.favorites.size(), 1u) << "the star removes the favourite";
  EXPECT_EQ(s.app.store.favorites[0].item.name, "Seven News");

  auto seven = find_all_drawn("Seven News");
  ASSERT_EQ(seven.size(), 1u);
  s.click_at(seven[0].centre());
  s.click_at(seven[0].centre());
  ASSERT_TRUE(s.app.playback.now_playing) << "a double click plays";
  EXPECT_EQ(s.app.playback.now_playing->item.name, "Seven News");
}

TEST(SavedLists, HistoryHeaderRemovalReplayAndClearing) {
  Store store = two_playlists();
  store.recent = {saved(1, saved_item(Kind::Movie, 1, "Alpha film", "Cinema"), "", 1'699'999'000),
                  saved(2, saved_item(Kind::Movie, 2, "Other list", "Cinema")),
                  saved(1, saved_item(Kind::Series, 3, "Beta \xC2\xB7 S01E02"), "Season 1 \xC2\xB7 Two"),
                  saved(1, saved_item(Kind::Live, 4, "Gamma TV", "News"))};
  SavedScreen s(store, Screen::Recent);
  EXPECT_TRUE(drawn("3 items"));
  EXPECT_TRUE(drawn("\xF0\x9F\x8E\xAC  Cinema"));
  EXPECT_TRUE(drawn("Season 1 \xC2\xB7 Two"));
  EXPECT_FALSE(drawn("Other list"));

  // The ✖ box of the "Gamma TV" row: 26 px from the row's right end.
  auto gamma = find_all_drawn("Gamma TV");
  ASSERT_EQ(gamma.size(), 1u);
  const float row_right = 1280 - 24;
  s.click_at(ImVec2(row_right - 26, gamma[0].max.y + 6));
  ASSERT_EQ(s.app.store.recent.size(), 3u);
  EXPECT_EQ(s.f.h.last_saved.recent.size(), 3u) << "saved";
  EXPECT_FALSE(drawn("Gamma TV"));

  // A click elsewhere on a row plays it again with its saved second line.
  s.click_text("Beta \xC2\xB7 S01E02");
  ASSERT_TRUE(s.app.playback.now_playing);
  EXPECT_EQ(s.app.playback.now_playing->subtitle, "Season 1 \xC2\xB7 Two");
  EXPECT_EQ(s.app.store.recent[0].item.name, "Beta \xC2\xB7 S01E02");
  s.app.stop_playback();
  s.app.navigation.screen = Screen{Screen::Recent};

  // Clearing under a search removes the hidden entries of the playlist too, not other playlists'.
  s.app.navigation.search = "alpha";
  s.frames();
  EXPECT_TRUE(drawn("1 items"));
  s.click_text("Clear history");
  ASSERT_EQ(s.app.store.recent.size(), 1u);
  EXPECT_EQ(s.app.store.recent[0].playlist, 2u);
  EXPECT_EQ(s.app.toasts.back().text, "History cleared");
  EXPECT_EQ(s.f.h.last_saved.recent.size(), 1u);
}
