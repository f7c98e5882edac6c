/*
 * Tests for App::switch_playlist and App::refresh_playlist, run through AppHarness, which records
 * load requests, store saves and fullscreen calls instead of performing them. Most tests start the
 * App with three playlists and answer the startup load with a one-item catalogue. They then call
 * forget_startup, so later counts of loads and saves cover only the switch or refresh. Switching
 * to a known id clears playback, dialogs and every per-catalogue cache, bumps the catalogue
 * generation and starts one foreground load. An unknown id leaves everything as it was. A refresh
 * keeps what the user sees and starts at most one load, in the background while a catalogue is
 * shown.
 */
#include <gtest/gtest.h>

#include "support/app_harness.hpp"

namespace {

// Ids 1 and 2 are Xtream playlists and 3 is a file playlist, so tests can switch between two ids
// that both exist, and 99 exists in none of them.
Store three_playlists() {
  return paired_store({xtream_playlist(1), xtream_playlist(2), m3u_file_playlist(3)}, Device{"ABC123", "1234"});
}

CatalogHandle one_item_catalog() {
  auto catalog = std::make_shared<Catalog>();
  catalog->live = make_section({make_item(Kind::Live, "BBC", "News")});
  return catalog;
}

NowPlaying playing(std::optional<Screen> return_screen) {
  NowPlaying now;
  now.item = make_item(Kind::Movie, "Film");
  now.return_screen = return_screen;
  return now;
}

}  // namespace

TEST(SwitchPlaylist, FromTheFullPlayerTearsEverythingDown) {
  AppHarness h;
  App& app = h.start(three_playlists());
  // The reply carries the load_seq of the load the App recorded at startup, so the App accepts it
  // as the answer to its own running load and a catalogue is present before the switch.
  app.apply(catalog_msg(1, one_item_catalog(), h.loads.back().load_seq));
  // Clears the startup load and save from the harness, so the size checks below count only what
  // switch_playlist does.
  h.forget_startup();
  app.playback.now_playing = playing(Screen::browse(Kind::Movie));
  app.navigation.screen = Screen{Screen::Player};
  app.playback.fullscreen = true;
  app.playback.seek_drag = 0.4f;
  app.dialogs.details = make_item(Kind::Movie, "Film");
  app.list_state(Kind::Live).category = "News";
  app.catalogue.series_info.insert_or_assign(1, FetchState<SeriesInfo>::loading());
  app.catalogue.movie_info.insert_or_assign(1, FetchState<MovieInfo>::loading());
  app.catalogue.guide[1] = GuideSlot{};
  app.catalogue.load_error = "old";
  app.playback.hls_failed_hosts.insert("tv.example");
  // Captured so the test can check that the switch raises the generation by exactly one.
  const uint64_t generation = app.catalogue.generation;

  app.switch_playlist(2, true);
  EXPECT_FALSE(app.playback.now_playing.has_value());
  // The player was on screen, so navigation goes to the return screen stored with now_playing,
  // here the movie browse screen.
  EXPECT_TRUE(app.navigation.screen == Screen::browse(Kind::Movie));
  EXPECT_FALSE(app.playback.fullscreen);
  // Leaving fullscreen reaches the harness once, as a single false.
  EXPECT_EQ(h.fullscreen_calls, std::vector<bool>{false});
  EXPECT_FALSE(app.playback.seek_drag.has_value());
  EXPECT_EQ(app.store.active, 2u);
  EXPECT_EQ(h.saves, 1);
  EXPECT_FALSE(app.catalogue.catalog);
  EXPECT_EQ(app.catalogue.generation, generation + 1);
  EXPECT_TRUE(app.catalogue.top_rated.empty());
  EXPECT_TRUE(app.catalogue.list_states.empty());
  EXPECT_TRUE(app.catalogue.series_info.empty());
  EXPECT_TRUE(app.catalogue.movie_info.empty());
  EXPECT_TRUE(app.catalogue.guide.empty());
  EXPECT_FALSE(app.dialogs.details.has_value());
  EXPECT_FALSE(app.catalogue.load_error.has_value());
  // The failed HLS host list is not per playlist: its one entry survives the switch.
  EXPECT_EQ(app.playback.hls_failed_hosts.size(), 1u);
  ASSERT_TRUE(app.catalogue.loading.has_value());
  // A foreground load is expected because the switch dropped the catalogue, so there is nothing
  // left to show meanwhile.
  EXPECT_FALSE(app.catalogue.loading->background);
  ASSERT_EQ(h.loads.size(), 1u);
  EXPECT_EQ(h.loads[0].playlist_id, 2u);
  EXPECT_TRUE(h.loads[0].use_cache);
}

// With the player on screen but no stored return screen, navigation falls back to Home.
TEST(SwitchPlaylist, PlayerScreenWithoutAReturnScreenGoesHome) {
  AppHarness h;
  App& app = h.start(three_playlists());
  app.playback.now_playing = playing(std::nullopt);
  app.navigation.screen = Screen{Screen::Player};
  app.switch_playlist(2, true);
  EXPECT_TRUE(app.navigation.screen == Screen{Screen::Home});
}

// Playback ends even when another screen is shown, but that screen stays put, and fullscreen is
// never touched.
TEST(SwitchPlaylist, MiniPlayerOnAnotherScreenKeepsThatScreen) {
  AppHarness h;
  App& app = h.start(three_playlists());
  app.playback.now_playing = playing(Screen{Screen::Home});
  app.navigation.screen = Screen{Screen::Favorites};
  app.switch_playlist(3, true);
  EXPECT_FALSE(app.playback.now_playing.has_value());
  EXPECT_TRUE(app.navigation.screen == Screen{Screen::Favorites});
  EXPECT_TRUE(h.fullscreen_calls.empty());
}

// Switching to the active id changes nothing in the store, so nothing is saved, but the catalogue
// is still dropped and reloaded without the cache.
TEST(SwitchPlaylist, SameIdSavesNothingButReloads) {
  AppHarness h;
  App& app = h.start(three_playlists());
  app.apply(catalog_msg(1, one_item_catalog(), h.loads.back().load_seq));
  h.forget_startup();
  app.switch_playlist(1, false);
  EXPECT_EQ(h.saves, 0);
  EXPECT_FALSE(app.catalogue.catalog);
  ASSERT_EQ(h.loads.size(), 1u);
  EXPECT_FALSE(h.loads[0].use_cache);
}

// An id that matches no playlist leaves playback, catalogue, screen, generation and loads exactly
// as they were.
TEST(SwitchPlaylist, UnknownIdChangesNothing) {
  AppHarness h;
  App& app = h.start(three_playlists());
  app.apply(catalog_msg(1, one_item_catalog(), h.loads.back().load_seq));
  h.forget_startup();
  app.playback.now_playing = playing(Screen{Screen::Home});
  app.navigation.screen = Screen{Screen::Player};
  const uint64_t generation = app.catalogue.generation;
  app.switch_playlist(99, true);
  EXPECT_TRUE(app.playback.now_playing.has_value());
  EXPECT_TRUE(app.catalogue.catalog);
  EXPECT_TRUE(app.navigation.screen == Screen{Screen::Player});
  EXPECT_EQ(app.catalogue.generation, generation);
  EXPECT_TRUE(h.loads.empty());
}

// Replies meant for the previous playlist that arrive after the switch must not refill the maps
// the switch cleared.
TEST(SwitchPlaylist, LateAnswersOfThePreviousPlaylistStayDropped) {
  AppHarness h;
  App& app = h.start(three_playlists());
  app.switch_playlist(2, true);
  app.apply(worker::SeriesInfoReady{1, 5, Result<SeriesInfo>(SeriesInfo{})});
  app.apply(worker::GuideReady{1, 5, Result<std::vector<GuideEntry>>(std::vector<GuideEntry>{})});
  EXPECT_TRUE(app.catalogue.series_info.empty());
  EXPECT_TRUE(app.catalogue.guide.empty());
}

// Calling refresh twice starts one load, because the second call finds the first still running. A
// catalogue is shown, so the load runs in the background. Details, list selection and fetched
// series info survive, and only the stale error is cleared.
TEST(RefreshPlaylist, KeepsTheScreenAndRunsOnceAtATime) {
  AppHarness h;
  App& app = h.start(three_playlists());
  app.apply(catalog_msg(1, one_item_catalog(), h.loads.back().load_seq));
  h.forget_startup();
  app.dialogs.details = make_item(Kind::Live, "BBC");
  app.list_state(Kind::Live).selected = 0;
  app.catalogue.series_info.insert_or_assign(4, FetchState<SeriesInfo>::failed("x"));
  app.catalogue.load_error = "stale";
  app.refresh_playlist();
  app.refresh_playlist();
  ASSERT_EQ(h.loads.size(), 1u);
  EXPECT_FALSE(h.loads[0].use_cache);
  EXPECT_EQ(h.loads[0].playlist_id, 1u);
  ASSERT_TRUE(app.catalogue.loading.has_value());
  EXPECT_TRUE(app.catalogue.loading->background);
  EXPECT_TRUE(app.catalogue.catalog);
  EXPECT_TRUE(app.dialogs.details.has_value());
  EXPECT_EQ(app.catalogue.list_states[Kind::Live].selected, 0u);
  EXPECT_TRUE(app.catalogue.series_info.contains(4));
  EXPECT_FALSE(app.catalogue.load_error.has_value());
  EXPECT_EQ(h.saves, 0);
}

// After a failed startup load there is no catalogue, so a refresh is a foreground load. A store
// with no playlists has nothing to refresh: no load and no loading state.
TEST(RefreshPlaylist, WithoutCatalogueIsAForegroundLoadAndWithoutPlaylistNothing) {
  AppHarness h;
  App& app = h.start(three_playlists());
  app.apply(failed_catalog_msg(1, "down", h.loads.back().load_seq));
  app.refresh_playlist();
  ASSERT_TRUE(app.catalogue.loading.has_value());
  EXPECT_FALSE(app.catalogue.loading->background);

  AppHarness empty;
  Store store;
  store.device_secret = "kept";
  App& none = empty.start(store);
  none.refresh_playlist();
  EXPECT_TRUE(empty.loads.empty());
  EXPECT_FALSE(none.catalogue.loading.has_value());
}
