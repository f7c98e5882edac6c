/*
 * Tests the App methods that start background jobs: opening details, fetching guides, polling for
 * pairing, checking for updates and loading catalogues. It also tests provider_client, which
 * derives a provider login from the active playlist. The harness records each job's input instead
 * of running it. The tests therefore count recorded jobs, inspect their inputs, and check the
 * state the app marks before any answer arrives. Detail and guide fetches only start when
 * provider_client yields a login, which a playlist file does not.
 */
#include <gtest/gtest.h>

#include "support/app_harness.hpp"

namespace {

// Playlist 1 has a provider login (user at tv.example:8080, as the details test shows). Playlist 2
// is a playlist file with no provider.
Store store_with_two_playlists() {
  return paired_store({xtream_playlist(1), m3u_file_playlist(2)}, Device{"ABC123", "1234"});
}

// The kind can be overridden to show that a series id alone decides a series fetch.
Item series_item(uint64_t series_id, Kind kind = Kind::Series) {
  Item item = make_item(kind, "Show");
  item.series_id = series_id;
  return item;
}

using GuideState = FetchState<std::vector<GuideEntry>>;

}  // namespace

// The second open finds the series info already loading and starts no second job, but it still
// resets the chosen season to 0. The job carries the active playlist id and a client built from
// that playlist's login.
TEST(OpenDetails, SeriesTwiceStartsOneFetchAndResetsTheSeason) {
  AppHarness h;
  App& app = h.start(store_with_two_playlists());
  app.open_details(series_item(30));
  app.catalogue.selected_season = 3;
  app.open_details(series_item(30));
  ASSERT_EQ(h.series_jobs.size(), 1u);
  EXPECT_EQ(h.series_jobs[0].item_id, 30u);
  EXPECT_EQ(h.series_jobs[0].playlist_id, 1u);
  EXPECT_EQ(h.series_jobs[0].client.username(), "user");
  EXPECT_EQ(h.series_jobs[0].client.base(), "http://tv.example:8080");
  EXPECT_TRUE(app.catalogue.series_info.at(30).is_loading());
  EXPECT_EQ(app.catalogue.selected_season, 0u);
  ASSERT_TRUE(app.dialogs.details.has_value());
  EXPECT_EQ(app.dialogs.details->series_id, 30u);
}

// A series id wins over the Movie kind. A movie without one fetches by its stream_id. A live
// channel fetches nothing, yet its details window opens with its name.
TEST(OpenDetails, SeriesIdDecidesBeforeKindAndLiveFetchesNothing) {
  AppHarness h;
  App& app = h.start(store_with_two_playlists());
  app.open_details(series_item(31, Kind::Movie));
  EXPECT_EQ(h.series_jobs.size(), 1u);
  EXPECT_TRUE(h.movie_jobs.empty());
  Item movie = make_item(Kind::Movie, "Film");
  movie.stream_id = 8;
  app.open_details(movie);
  ASSERT_EQ(h.movie_jobs.size(), 1u);
  EXPECT_EQ(h.movie_jobs[0].item_id, 8u);
  Item channel = make_item(Kind::Live, "BBC");
  channel.stream_id = 9;
  app.open_details(channel);
  EXPECT_EQ(h.movie_jobs.size(), 1u);
  EXPECT_EQ(app.dialogs.details->name, "BBC");
}

// With the file playlist active there is no provider client, so no job starts and no info entry is
// created, but the window still opens.
TEST(OpenDetails, M3uFilePlaylistOpensTheWindowWithoutFetching) {
  AppHarness h;
  Store store = store_with_two_playlists();
  store.active = 2;
  App& app = h.start(store);
  app.open_details(series_item(30));
  EXPECT_TRUE(h.series_jobs.empty());
  EXPECT_TRUE(app.catalogue.series_info.empty());
  EXPECT_TRUE(app.dialogs.details.has_value());
  EXPECT_FALSE(app.provider_client().has_value());
}

// Worked cases: a ready guide 100 s old with a programme on air is kept, while one whose first
// programme has ended is fetched again. Empty or failed results wait until they are 300 s old (299
// s is not enough). Ready results are refetched at 300 s even when on air. A pending slot is never
// refetched, and a stamp in the future counts as age 0. A refetch marks the slot loading and
// restamps it with the current time.
TEST(FetchGuide, FreshnessRules) {
  AppHarness h;
  App& app = h.start(store_with_two_playlists());
  // Slot stamps use the monotonic clock, while programme times use unix time from the harness.
  const double t0 = h.mono_now;
  // Ready with a programme still on air, 100 s old: kept.
  app.catalogue.guide[1] = GuideSlot{GuideState::ready({{"On air", "", h.unix_now - 60, h.unix_now + 60}}), t0 - 100};
  app.fetch_guide(1);
  EXPECT_TRUE(h.guide_jobs.empty());
  // Ready, 100 s old, first programme ended: fetched again.
  app.catalogue.guide[2] = GuideSlot{GuideState::ready({{"Over", "", h.unix_now - 600, h.unix_now}}), t0 - 100};
  app.fetch_guide(2);
  ASSERT_EQ(h.guide_jobs.size(), 1u);
  EXPECT_EQ(h.guide_jobs[0].item_id, 2u);
  EXPECT_TRUE(app.catalogue.guide.at(2).state.is_loading());
  EXPECT_EQ(app.catalogue.guide.at(2).stamp, t0);
  // Empty and failed answers wait 300 s.
  app.catalogue.guide[3] = GuideSlot{GuideState::ready({}), t0 - 299};
  app.catalogue.guide[4] = GuideSlot{GuideState::failed("x"), t0 - 299};
  app.fetch_guide(3);
  app.fetch_guide(4);
  EXPECT_EQ(h.guide_jobs.size(), 1u);
  app.catalogue.guide[3].stamp = t0 - 300;
  app.fetch_guide(3);
  EXPECT_EQ(h.guide_jobs.size(), 2u);
  // Ready on air but 300 s old: fetched again.
  app.catalogue.guide[5] = GuideSlot{GuideState::ready({{"On air", "", h.unix_now - 60, h.unix_now + 60}}), t0 - 300};
  app.fetch_guide(5);
  EXPECT_EQ(h.guide_jobs.size(), 3u);
  // Pending, however old: nothing.
  app.catalogue.guide[6] = GuideSlot{GuideState::loading(), t0 - 10000};
  app.fetch_guide(6);
  EXPECT_EQ(h.guide_jobs.size(), 3u);
  // A stamp in the future counts as age 0.
  app.catalogue.guide[7] = GuideSlot{GuideState::failed("x"), t0 + 1000};
  app.fetch_guide(7);
  EXPECT_EQ(h.guide_jobs.size(), 3u);
  // Never asked: fetched.
  app.fetch_guide(8);
  EXPECT_EQ(h.guide_jobs.size(), 4u);
}

// Without a provider client, nothing is fetched and no guide slot is created.
TEST(FetchGuide, NothingWithoutAProviderClient) {
  AppHarness h;
  Store store = store_with_two_playlists();
  store.active = 2;
  App& app = h.start(store);
  app.fetch_guide(1);
  EXPECT_TRUE(h.guide_jobs.empty());
  EXPECT_TRUE(app.catalogue.guide.empty());
}

// While the start-up poll is still running, poll_pairing starts nothing. After its answer clears
// the flag, a poll starts and stamps last_poll. Without a stored device it asks to register one;
// once a device exists it does not.
TEST(PollPairing, OneAtATimeAndRegistersWithoutADevice) {
  AppHarness h;
  Store store = store_with_two_playlists();
  store.device.reset();
  App& app = h.start(store);
  h.forget_startup();
  app.poll_pairing(false);
  EXPECT_TRUE(h.pairing_jobs.empty());  // the start-up poll still runs
  app.apply(worker::RemotePlaylistPolled{});
  h.mono_now += 60;
  app.poll_pairing(false);
  ASSERT_EQ(h.pairing_jobs.size(), 1u);
  EXPECT_TRUE(h.pairing_jobs[0].register_device);
  EXPECT_EQ(app.pairing.last_poll, h.mono_now);
  app.change_library_unsaved([&](Store& library) { library.device = Device{"A", "B"}; });
  app.apply(worker::RemotePlaylistPolled{});
  app.poll_pairing(false);
  ASSERT_EQ(h.pairing_jobs.size(), 2u);
  EXPECT_FALSE(h.pairing_jobs[1].register_device);
}

// An empty secret is made and saved before the start-up poll, which then carries it. A later poll
// reuses the secret without saving again.
TEST(PollPairing, MakesAndSavesTheSecretFirst) {
  AppHarness h;
  Store store = store_with_two_playlists();
  store.device_secret.clear();
  h.start(store);
  ASSERT_EQ(h.pairing_jobs.size(), 1u);
  EXPECT_EQ(h.pairing_jobs[0].secret, "secret-1");
  EXPECT_EQ(h.last_saved.device_secret, "secret-1");
  EXPECT_EQ(h.secrets_made, 1);

  const int saves = h.saves;
  h.app->apply(worker::RemotePlaylistPolled{});
  h.app->poll_pairing(false);
  ASSERT_EQ(h.pairing_jobs.size(), 2u);
  EXPECT_EQ(h.pairing_jobs[1].secret, "secret-1");
  EXPECT_EQ(h.saves, saves) << "an existing secret writes nothing";
}

// The harness records each check's flag: true for the start-up check, then false for each of the
// two calls. Nothing is merged, so three checks are recorded.
TEST(CheckUpdates, EveryCallStartsACheck) {
  AppHarness h;
  App& app = h.start(store_with_two_playlists());
  app.check_updates(false);
  app.check_updates(false);
  EXPECT_EQ(h.update_checks, (std::vector<bool>{true, false, false}));
}

// A provider link with username and password in its query yields a client with those credentials.
// A plain list URL yields none, and so does an active id that no playlist has.
TEST(ProviderClient, RecognisedProviderLinkGivesItsLogin) {
  AppHarness h;
  Store store = store_with_two_playlists();
  store.playlists.push_back(
      Playlist{9, "Link", M3uUrlSource{"http://tv.example:8080/get.php?username=al&password=pw&type=m3u_plus"}, 1,
               std::nullopt});
  store.playlists.push_back(Playlist{10, "Plain", M3uUrlSource{"http://lists.example/tv.m3u"}, 1, std::nullopt});
  store.active = 9;
  App& app = h.start(store);
  auto client = app.provider_client();
  ASSERT_TRUE(client.has_value());
  EXPECT_EQ(client->username(), "al");
  EXPECT_EQ(client->password(), "pw");
  app.change_library_unsaved([&](Store& library) { library.active = 10; });
  EXPECT_FALSE(app.provider_client().has_value());
  app.change_library_unsaved([&](Store& library) { library.active = 77; });
  EXPECT_FALSE(app.provider_client().has_value());
}

// The app is built directly from services so that new_device_secret can be swapped. An empty
// result means no secret can be made: no job starts, poll_running stays false, nothing is saved,
// and last_poll is still stamped. Sixty seconds later, with the service working, the poll saves
// the new secret and sends it.
TEST(PollPairing, WithoutSecureRandomnessNoPairingStarts) {
  AppHarness h;
  bool random_works = false;
  Store store = store_with_two_playlists();
  store.device_secret.clear();
  AppServices services = h.services(store);
  services.new_device_secret = [&] { return random_works ? std::string("made-later") : std::string(); };
  h.app = std::make_unique<App>(h.ctx, std::move(services));
  App& app = *h.app;
  EXPECT_TRUE(h.pairing_jobs.empty());
  EXPECT_FALSE(app.pairing.poll_running) << "a poll that never started must not block the next one";
  EXPECT_TRUE(app.store.device_secret.empty());
  EXPECT_EQ(app.pairing.last_poll, h.mono_now) << "the timed poll tries again a minute later";
  EXPECT_EQ(h.saves, 0);

  random_works = true;
  h.mono_now += 60;
  app.poll_pairing(false);
  ASSERT_EQ(h.pairing_jobs.size(), 1u);
  EXPECT_EQ(h.pairing_jobs[0].secret, "made-later");
  EXPECT_EQ(h.last_saved.device_secret, "made-later");
}

// The secret already in the store ("kept") is sent as it is, without making a new one or saving.
TEST(PollPairing, AKeptSecretIsReusedWithoutASave) {
  AppHarness h;
  App& app = h.start(store_with_two_playlists());
  h.forget_startup();
  app.apply(worker::RemotePlaylistPolled{});
  app.poll_pairing(false);
  ASSERT_EQ(h.pairing_jobs.size(), 1u);
  EXPECT_EQ(h.pairing_jobs[0].secret, "kept");
  EXPECT_EQ(h.saves, 0);
  EXPECT_EQ(h.secrets_made, 0);
}

// Every load gets the app's shared registry. Only the newest sequence for a playlist may write.
TEST(SpawnLoader, EveryLoadIsTheNewestInTheSharedRegistryAndCarriesIt) {
  AppHarness h;
  App& app = h.start(store_with_two_playlists());
  ASSERT_EQ(h.loads.size(), 1u);
  const LoadJobInput first = h.loads[0];
  EXPECT_EQ(first.registry, app.load_registry);
  EXPECT_TRUE(app.load_registry->may_write(first.playlist_id, first.load_seq));
  // The start-up load is still marked as running, and it is cleared before the refresh, after
  // which a second load is expected.
  app.catalogue.loading.reset();
  app.refresh_playlist();
  ASSERT_EQ(h.loads.size(), 2u);
  EXPECT_FALSE(app.load_registry->may_write(first.playlist_id, first.load_seq));
  EXPECT_TRUE(app.load_registry->may_write(h.loads[1].playlist_id, h.loads[1].load_seq));
}
