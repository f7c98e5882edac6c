#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "jobs/playlist_loader.hpp"
#include "store/data_folder.hpp"
#include "support/app_harness.hpp"
#include "support/m3u_sample.hpp"
#include "support/test_files.hpp"

TEST(AppStartup, FirstRunLoadsNothingButChecksUpdatesAndRegisters) {
  AppHarness h;
  App& app = h.start();
  EXPECT_TRUE(h.loads.empty());
  EXPECT_FALSE(app.catalogue.loading.has_value());
  EXPECT_EQ(h.update_checks, std::vector<bool>{true});
  ASSERT_EQ(h.pairing_jobs.size(), 1u);
  EXPECT_TRUE(h.pairing_jobs[0].register_device);
  EXPECT_EQ(h.pairing_jobs[0].secret, "secret-1");
  EXPECT_TRUE(app.pairing.poll_running);
  EXPECT_TRUE(app.navigation.screen == Screen{Screen::Home});
  EXPECT_FALSE(app.playback.player.mpv());
  EXPECT_EQ(app.playback.player_error, "The player library libmpv.so.2 wasn't found.");
  EXPECT_EQ(app.playback.found_players.vlc, "/usr/bin/vlc");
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
  ASSERT_TRUE(app.catalogue.loading.has_value());
  EXPECT_FALSE(app.catalogue.loading->background);
  EXPECT_EQ(app.catalogue.loading->started, h.mono_now);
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
  app.change_library_unsaved([&](Store& library) { library.settings.volume = 55.0; });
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

// A catalogue that arrives at the close is not installed (its search indexes would take most of a second
// at millions of items, for a window that is gone); what the library keeps is still saved.
TEST(AppExit, ACatalogueThatArrivesAtTheCloseIsNotInstalled) {
  AppHarness h;
  App& app = h.start(provider_store());
  ASSERT_EQ(h.loads.size(), 1u);
  const uint64_t seq = h.loads[0].load_seq;
  auto catalog = std::make_shared<Catalog>();
  catalog->live.items.resize(3);
  h.load_envs[0].tx.send(worker::AccountChecked{1, Account{"Active", 100, "1", "0"}, seq});
  h.load_envs[0].tx.send(catalog_msg(1, catalog, seq));
  const uint64_t generation = app.catalogue.generation;
  app.on_exit();
  EXPECT_EQ(app.catalogue.catalog, nullptr);
  EXPECT_EQ(app.catalogue.generation, generation);
  ASSERT_TRUE(h.last_saved.playlists.at(0).account.has_value());
  EXPECT_EQ(h.last_saved.playlists[0].account->status, "Active");
}

// A close while the active playlist's catalogue cache is still being written: the close waits for the
// write (or stops it), so that no temporary file with the catalogue is left behind, and the library is
// saved as always.
TEST(AppExit, LeavesNoTemporaryOfACatalogueCacheBeingWritten) {
  AppHarness h;
  const std::filesystem::path file = h.home.path() / "big.m3u";
  write_file(file, make_m3u_sample(100'000));
  Store store;
  store.playlists = {Playlist{1, "File", M3uFileSource{file.string()}, 1, std::nullopt}};
  store.active = 1;
  store.device_secret = "kept";
  App& app = h.start(store);
  ASSERT_EQ(h.loads.size(), 1u);
  // The load the application asked for runs as the program would run it.
  LoadJobInput in = std::move(h.loads[0]);
  LoadJob job{h.load_envs[0].tx, std::move(in.source), h.load_envs[0].waker, std::move(in.progress), in.playlist_id,
              in.use_cache,      in.auto_refresh,      in.load_seq,           std::move(in.registry),
              std::move(in.head_start)};
  std::thread loader([job = std::move(job)]() mutable { run_playlist_load(std::move(job)); });
  const bool writing = wait_for_temporary_file(cache_folder(), std::chrono::seconds(120));
  const int saves = h.saves;
  app.on_exit();
  EXPECT_TRUE(temporary_files_in(cache_folder()).empty());
  EXPECT_EQ(h.saves, saves + 1);
  EXPECT_EQ(h.last_saved.active, 1u);
  loader.join();
  EXPECT_TRUE(writing) << "the cache was never written";
}

TEST(AppStartup, WhatTheStartReadAheadGoesToItsOwnLoadAlone) {
  for (bool with_playlists : {true, false}) {
    Store store;
    if (with_playlists) store.playlists = {m3u_file_playlist(4)};
    AppHarness h;
    h.head_start = std::make_shared<PlaylistHeadStart>();
    std::weak_ptr<PlaylistHeadStart> watched = h.head_start;
    App& app = h.start(store);
    h.head_start.reset();
    EXPECT_FALSE(app.services.head_start) << with_playlists << ": the App keeps none of it";
    if (!with_playlists) {
      EXPECT_TRUE(watched.expired()) << "let go of when nothing loads";
      continue;
    }
    ASSERT_EQ(h.loads.size(), 1u);
    EXPECT_EQ(h.loads[0].head_start, watched.lock()) << "the start's load takes it";
    app.switch_playlist(4, true);
    ASSERT_EQ(h.loads.size(), 2u);
    EXPECT_FALSE(h.loads[1].head_start) << "later loads read for themselves";
  }
}
