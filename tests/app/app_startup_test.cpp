#include <gtest/gtest.h>

#include "support/app_harness.hpp"

TEST(AppStartup, FirstRunLoadsNothingButChecksUpdatesAndRegisters) {
  AppHarness h;
  App& app = h.start();
  EXPECT_TRUE(h.loads.empty());
  EXPECT_FALSE(app.loading.has_value());
  EXPECT_EQ(h.update_checks, std::vector<bool>{true});
  ASSERT_EQ(h.pairing_jobs.size(), 1u);
  EXPECT_TRUE(h.pairing_jobs[0].register_device);
  EXPECT_EQ(h.pairing_jobs[0].secret, "secret-1");
  EXPECT_TRUE(app.pairing_poll_running);
  EXPECT_TRUE(app.screen == Screen{Screen::Home});
  EXPECT_FALSE(app.player);
  EXPECT_EQ(app.player_error, "The player library libmpv.so.2 wasn't found.");
  EXPECT_EQ(app.found_players.vlc, "/usr/bin/vlc");
}

TEST(AppStartup, SavedActivePlaylistLoadsWithTheCacheAllowedWithoutSaving) {
  Store store;
  store.playlists = {xtream_playlist(3), xtream_playlist(5)};
  store.active = 5;
  store.device_secret = "kept";
  store.device = Device{"ABC123", "1234"};
  AppHarness h;
  App& app = h.start(store);
  ASSERT_EQ(h.loads.size(), 1u);
  EXPECT_EQ(h.loads[0].playlist_id, 5u);
  EXPECT_TRUE(h.loads[0].use_cache);
  EXPECT_TRUE(h.loads[0].auto_refresh);
  EXPECT_EQ(h.saves, 0);
  ASSERT_TRUE(app.loading.has_value());
  EXPECT_FALSE(app.loading->background);
  EXPECT_EQ(app.loading->started, h.mono_now);
  // Registration is forced at start even with a stored device.
  ASSERT_EQ(h.pairing_jobs.size(), 1u);
  EXPECT_TRUE(h.pairing_jobs[0].register_device);
  EXPECT_EQ(h.pairing_jobs[0].secret, "kept");
}

TEST(AppStartup, MissingActiveIdFallsBackToTheFirstPlaylistUnsaved) {
  Store store;
  store.playlists = {xtream_playlist(3), xtream_playlist(5)};
  store.active = 9;
  store.device_secret = "kept";
  AppHarness h;
  App& app = h.start(store);
  EXPECT_EQ(app.store.active, 3u);
  ASSERT_EQ(h.loads.size(), 1u);
  EXPECT_EQ(h.loads[0].playlist_id, 3u);
  EXPECT_TRUE(h.loads[0].use_cache);
  EXPECT_EQ(h.saves, 0);
}

TEST(AppStartup, NoActiveIdTakesTheFirstPlaylist) {
  Store store;
  store.playlists = {m3u_file_playlist(4)};
  store.device_secret = "kept";
  AppHarness h;
  App& app = h.start(store);
  EXPECT_EQ(app.store.active, 4u);
  ASSERT_EQ(h.loads.size(), 1u);
  EXPECT_EQ(h.loads[0].playlist_id, 4u);
}

TEST(AppStartup, ActiveIdWithoutPlaylistsBecomesNone) {
  Store store;
  store.active = 2;
  AppHarness h;
  App& app = h.start(store);
  EXPECT_FALSE(app.store.active.has_value());
  EXPECT_TRUE(h.loads.empty());
}

TEST(AppExit, SavesTheStore) {
  Store store;
  store.device_secret = "kept";
  AppHarness h;
  App& app = h.start(store);
  app.store.settings.volume = 55.0;
  app.on_exit();
  EXPECT_EQ(h.saves, 1);
  EXPECT_EQ(h.last_saved.settings.volume, 55.0);
}

// The close can come before any frame has taken what a job sent, even before the first frame: an account
// check that ended just before it is still saved.
TEST(AppExit, SavesWhatTheJobsSentSinceTheLastFrame) {
  AppHarness h;
  App& app = h.start(provider_store());
  ASSERT_EQ(h.loads.size(), 1u);
  h.load_envs[0].tx.send(worker::AccountChecked{1, Account{"Active", 100, "1", "0"}, h.loads[0].load_seq});
  app.on_exit();
  ASSERT_EQ(h.last_saved.playlists.size(), 1u);
  ASSERT_TRUE(h.last_saved.playlists[0].account.has_value());
  EXPECT_EQ(h.last_saved.playlists[0].account->status, "Active");
}
