/*
 * Tests how App::apply handles answers from background jobs: catalogue loads, account checks,
 * detail fetches, update checks, installer downloads, pairing codes and playlists sent from a
 * phone. Each test starts an app through the harness, then feeds it hand-built messages. The
 * harness records loads, saves, toasts, installer runs and window closes, and the tests check
 * those records and the app's state. Catalogue and account answers carry the load sequence number
 * taken from the harness's recorded load. Catalogue answers for an inactive playlist, and any
 * answer carrying a superseded sequence, must leave the state untouched.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/playlist_form.hpp"
#include "support/app_harness.hpp"
#include "platform/build_config.hpp"

namespace {

// Two provider playlists with ids 1 and 2 and a paired device. The tests below treat playlist 1 as
// the one loaded at start-up, so answers naming id 2 exercise the inactive-playlist path.
Store two_playlists() {
  return paired_store({xtream_playlist(1, "One"), xtream_playlist(2, "Two")}, Device{"ABC123", "1234"});
}

// Builds a catalogue with one category per kind and items named by kind and index (ch0, ch1, mv0,
// ...). The defaults give 3 + 2 + 1 = 6 items. Passing (1200, 800, 34) gives 2,034 items, which
// the update toast prints with a thousands separator.
CatalogHandle small_catalog(size_t live = 3, size_t movies = 2, size_t series = 1) {
  auto catalog = std::make_shared<Catalog>();
  std::vector<Item> items;
  for (size_t i = 0; i < live; ++i) items.push_back(make_item(Kind::Live, "ch" + std::to_string(i), "News"));
  catalog->live = make_section(items);
  // The same vector is reused for each section, so it is cleared before the next kind is added.
  items.clear();
  for (size_t i = 0; i < movies; ++i) items.push_back(make_item(Kind::Movie, "mv" + std::to_string(i), "Film"));
  catalog->movies = make_section(items);
  items.clear();
  for (size_t i = 0; i < series; ++i) items.push_back(make_item(Kind::Series, "se" + std::to_string(i), "Show"));
  catalog->series = make_section(items);
  return catalog;
}

// Starts the app on the two-playlist store and keeps the sequence of its first load, which answers
// for playlist 1 must carry to be accepted. The sequence is read before forget_startup, and the
// tests then expect the harness's save count to start at zero.
struct Started {
  AppHarness h;
  App* app = nullptr;
  uint64_t seq = 0;
  Started() {
    app = &h.start(two_playlists());
    seq = h.loads.at(0).load_seq;
    h.forget_startup();
  }
};

}  // namespace

// Both a catalogue and a failure for playlist 2 are ignored while playlist 1 is active. The
// start-up load stays marked as loading, and no error or toast appears.
TEST(CatalogMessage, InactivePlaylistChangesNothingNotEvenLoading) {
  Started s;
  s.app->apply(catalog_msg(2, small_catalog(), s.seq));
  s.app->apply(failed_catalog_msg(2, "boom", s.seq));
  EXPECT_FALSE(s.app->catalogue.catalog);
  EXPECT_TRUE(s.app->catalogue.loading.has_value());
  EXPECT_FALSE(s.app->catalogue.load_error.has_value());
  EXPECT_TRUE(s.app->toasts.empty());
}

// The first answer is a cached catalogue with a refresh still to come. It is installed at once,
// the generation goes up by exactly one, and a background load remains with no toast.
TEST(CatalogMessage, CachedWithRefreshInstallsAtOnceThenAnnouncesTheUpdate) {
  Started s;
  App& app = *s.app;
  const uint64_t generation = app.catalogue.generation;
  app.apply(catalog_msg(1, small_catalog(), s.seq, true, true));
  ASSERT_TRUE(app.catalogue.catalog);
  EXPECT_EQ(app.catalogue.generation, generation + 1);
  ASSERT_TRUE(app.catalogue.loading.has_value());
  EXPECT_TRUE(app.catalogue.loading->background);
  EXPECT_TRUE(app.toasts.empty());

  // The fresh answer replaces the cached catalogue and ends the load. Its toast counts all
  // sections: 1200 + 800 + 34 = 2,034.
  app.apply(catalog_msg(1, small_catalog(1200, 800, 34), s.seq));
  EXPECT_FALSE(app.catalogue.loading.has_value());
  ASSERT_EQ(app.toasts.size(), 1u);
  EXPECT_EQ(app.toasts[0].text, "Playlist updated · 2,034 items");
  EXPECT_EQ(app.toasts[0].kind, ToastKind::Success);
  EXPECT_EQ(app.catalogue.catalog->live.items.size(), 1200u);
}

// A cached catalogue with no refresh to follow leaves nothing to wait for, so loading ends without
// a toast.
TEST(CatalogMessage, CachedWithoutRefreshEndsTheLoadSilently) {
  Started s;
  s.app->apply(catalog_msg(1, small_catalog(), s.seq, true, false));
  EXPECT_FALSE(s.app->catalogue.loading.has_value());
  EXPECT_TRUE(s.app->toasts.empty());
}

// Without a catalogue on screen, a failure becomes the view's load_error and raises no toast. Once
// a catalogue is installed, a failed refresh keeps it, leaves load_error empty, ends loading, and
// raises an error toast prefixed "Couldn't update the playlist."
TEST(CatalogMessage, FailureIsAViewWithoutCatalogueAndAToastWithOne) {
  Started s;
  App& app = *s.app;
  app.apply(failed_catalog_msg(1, "Nothing was found at that address.", s.seq));
  EXPECT_EQ(app.catalogue.load_error, "Nothing was found at that address.");
  EXPECT_TRUE(app.toasts.empty());

  app.apply(catalog_msg(1, small_catalog(), s.seq));
  EXPECT_FALSE(app.catalogue.load_error.has_value());
  // The refresh starts a new load, and its sequence is read from the harness's latest load because
  // the failure must carry it.
  app.refresh_playlist();
  const uint64_t refresh_seq = s.h.loads.back().load_seq;
  app.apply(failed_catalog_msg(1, "The server didn't answer in time.", refresh_seq));
  EXPECT_FALSE(app.catalogue.load_error.has_value());
  ASSERT_EQ(app.toasts.size(), 1u);
  EXPECT_EQ(app.toasts[0].text, "Couldn't update the playlist. The server didn't answer in time.");
  EXPECT_EQ(app.toasts[0].kind, ToastKind::Error);
  EXPECT_TRUE(app.catalogue.catalog);
  EXPECT_FALSE(app.catalogue.loading.has_value());
}

// The live list points at a missing category ("Gone") and at position 50, beyond the 40 channels.
// Both are cleared, while the filter text is kept. The movie list's category and position still
// fit the two movies and survive.
TEST(CatalogMessage, ListStatesFollowTheNewCatalogue) {
  Started s;
  App& app = *s.app;
  ListState& live = app.list_state(Kind::Live);
  live.category = "Gone";
  live.selected = 50;
  live.category_filter = "ne";
  ListState& movies = app.list_state(Kind::Movie);
  movies.category = "Film";
  movies.selected = 1;
  app.apply(catalog_msg(1, small_catalog(40, 2, 1), s.seq));
  EXPECT_FALSE(app.catalogue.list_states[Kind::Live].category.has_value());
  EXPECT_FALSE(app.catalogue.list_states[Kind::Live].selected.has_value());
  EXPECT_EQ(app.catalogue.list_states[Kind::Live].category_filter, "ne");
  EXPECT_EQ(app.catalogue.list_states[Kind::Movie].category, "Film");
  EXPECT_EQ(app.catalogue.list_states[Kind::Movie].selected, 1u);
}

// Movies are rated i % 7 + 1, so i = 6 and i = 13 are the first two with the top rating of 7. The
// row lists them in catalogue order among equal ratings and holds 18 positions. Unrated series
// appear in plain catalogue order, and live gets no row at all.
TEST(CatalogMessage, TopRatedRowsForMoviesAndSeries) {
  Started s;
  auto catalog = std::make_shared<Catalog>();
  std::vector<Item> movies;
  for (int i = 0; i < 25; ++i) movies.push_back(make_item(Kind::Movie, "m", "", std::to_string(i % 7 + 1)));
  catalog->movies = make_section(movies);
  std::vector<Item> series;
  for (int i = 0; i < 5; ++i) series.push_back(make_item(Kind::Series, "s"));
  catalog->series = make_section(series);
  s.app->apply(catalog_msg(1, catalog, s.seq));
  ASSERT_EQ(s.app->catalogue.top_rated[Kind::Movie].size(), 18u);
  EXPECT_EQ(s.app->catalogue.top_rated[Kind::Movie][0], 6u);  // rating 7, first in catalogue order
  EXPECT_EQ(s.app->catalogue.top_rated[Kind::Movie][1], 13u);
  EXPECT_EQ(s.app->catalogue.top_rated[Kind::Series], (Positions{0, 1, 2, 3, 4}));
  EXPECT_FALSE(s.app->catalogue.top_rated.contains(Kind::Live));
}

// Switching to the already-active playlist starts a second load with a new sequence. The account
// and catalogue answers of the old sequence are then dropped: no catalogue, no stored account and
// no save. The same answers with the new sequence are accepted.
TEST(CatalogMessage, AnswersOfASupersededLoadOfTheSamePlaylistAreDropped) {
  Started s;
  App& app = *s.app;
  const uint64_t old_seq = s.seq;
  app.switch_playlist(1, false);  // e.g. the playlist's source was edited
  const uint64_t new_seq = s.h.loads.back().load_seq;
  ASSERT_NE(old_seq, new_seq);
  app.apply(worker::AccountChecked{1, Account{"Active", 100, "1", "0"}, old_seq});
  app.apply(catalog_msg(1, small_catalog(), old_seq));
  EXPECT_FALSE(app.catalogue.catalog);
  EXPECT_TRUE(app.catalogue.loading.has_value());
  EXPECT_FALSE(app.store.playlists[0].account.has_value());
  EXPECT_EQ(s.h.saves, 0);

  app.apply(worker::AccountChecked{1, Account{"Active", 200, "2", "0"}, new_seq});
  app.apply(catalog_msg(1, small_catalog(), new_seq));
  EXPECT_TRUE(app.catalogue.catalog);
  EXPECT_FALSE(app.catalogue.loading.has_value());
  ASSERT_TRUE(app.store.playlists[0].account.has_value());
  EXPECT_EQ(app.store.playlists[0].account->expires, 200);
}

// Unlike catalogue answers, an account answer for the inactive playlist 2 is stored and saved,
// provided it carries the latest sequence of playlist 2's own load.
TEST(AccountMessage, UpdatesAnInactivePlaylistAndSaves) {
  Started s;
  s.app->switch_playlist(2, true);
  const uint64_t seq_of_two = s.h.loads.back().load_seq;
  s.app->switch_playlist(1, true);
  // Zeroed so that only saves caused by the account answer are counted.
  s.h.saves = 0;
  s.app->apply(worker::AccountChecked{2, Account{"Active", 1, "1", "0"}, seq_of_two});
  ASSERT_TRUE(s.app->store.playlists[1].account.has_value());
  EXPECT_EQ(s.app->store.playlists[1].account->status, "Active");
  EXPECT_EQ(s.h.saves, 1);
  EXPECT_EQ(s.h.last_saved.playlists[1].account->status, "Active");
  // begin_load is called twice for id 77, and the answer carries the newer sequence. The sequence
  // check therefore passes, and it is only the id missing from the store that leaves the save
  // count at 1.
  s.app->load_registry->begin_load(77);
  s.app->apply(worker::AccountChecked{77, Account{}, s.app->load_registry->begin_load(77)});
  EXPECT_EQ(s.h.saves, 1);
}

// Series, movie and guide answers carry a playlist id and an item id. Only the active playlist's
// answers are stored, keyed by item id. Failures are kept as an error state rather than toasted.
// Guide slots are stamped with the harness's monotonic clock on arrival (6000 here). None of these
// answers saves.
TEST(DetailMessages, StoredForTheActivePlaylistOnly) {
  Started s;
  App& app = *s.app;
  SeriesInfo info;
  info.plot = "plot";
  app.apply(worker::SeriesInfoReady{2, 9, Result<SeriesInfo>(info)});
  EXPECT_FALSE(app.catalogue.series_info.contains(9));
  app.apply(worker::SeriesInfoReady{1, 9, Result<SeriesInfo>(info)});
  ASSERT_TRUE(app.catalogue.series_info.at(9).ready_value());
  EXPECT_EQ(app.catalogue.series_info.at(9).ready_value()->plot, "plot");
  app.apply(worker::MovieInfoReady{1, 4, Result<MovieInfo>::failure("The server didn't answer.")});
  ASSERT_TRUE(app.catalogue.movie_info.at(4).error());
  EXPECT_EQ(*app.catalogue.movie_info.at(4).error(), "The server didn't answer.");
  s.h.mono_now = 6000;
  app.apply(worker::GuideReady{1, 11, Result<std::vector<GuideEntry>>(std::vector<GuideEntry>{{"News", "", 1, 2}})});
  EXPECT_EQ(app.catalogue.guide.at(11).stamp, 6000);
  EXPECT_EQ(app.catalogue.guide.at(11).state.ready_value()->size(), 1u);
  app.apply(worker::GuideReady{2, 12, Result<std::vector<GuideEntry>>(std::vector<GuideEntry>{})});
  EXPECT_FALSE(app.catalogue.guide.contains(12));
  EXPECT_TRUE(app.toasts.empty());
  EXPECT_EQ(s.h.saves, 0);
}

// When the second field is true, a failed check and a "no update" answer stay silent. When it is
// false, each raises a toast: an error suggesting the connection, or a success naming the running
// version. An offered update opens update_offer whatever the flag, and adds no toast.
TEST(UpdateMessages, ToastsOnlyWhenAskedAndOffersAlways) {
  Started s;
  App& app = *s.app;
  app.apply(worker::UpdateChecked{Result<std::optional<UpdateInfo>>::failure("HTTP 500"), true});
  app.apply(worker::UpdateChecked{Result<std::optional<UpdateInfo>>(std::nullopt), true});
  EXPECT_TRUE(app.toasts.empty());
  app.apply(worker::UpdateChecked{Result<std::optional<UpdateInfo>>::failure("HTTP 500"), false});
  app.apply(worker::UpdateChecked{Result<std::optional<UpdateInfo>>(std::nullopt), false});
  ASSERT_EQ(app.toasts.size(), 2u);
  EXPECT_EQ(app.toasts[0].text, "Couldn't check for updates. Check your internet connection.");
  EXPECT_EQ(app.toasts[0].kind, ToastKind::Error);
  EXPECT_EQ(app.toasts[1].text, "You have the latest version (" + std::string(build_config::product_version()) + ").");
  EXPECT_EQ(app.toasts[1].kind, ToastKind::Success);
  app.apply(worker::UpdateChecked{Result<std::optional<UpdateInfo>>(UpdateInfo{"0.7.0", "https://x/s.exe", ""}), true});
  ASSERT_TRUE(app.dialogs.update_offer.has_value());
  EXPECT_EQ(app.dialogs.update_offer->version, "0.7.0");
  EXPECT_EQ(app.toasts.size(), 2u);
}

// A failed download ends the download and shows its message as a toast, but keeps the offer open.
// If the installer can't be started, the harness's failure text becomes the toast and the window
// stays open. A successful start saves once and closes once. The harness records both start
// attempts, hence 2 runs.
TEST(InstallerMessage, FailureKeepsTheOfferAndSuccessSavesAndCloses) {
  Started s;
  App& app = *s.app;
  app.dialogs.update_offer = UpdateInfo{"0.7.0", "https://x/s.exe", ""};
  app.start_installer_download(*app.dialogs.update_offer);
  ASSERT_TRUE(app.dialogs.installer_download);
  app.apply(worker::InstallerReady{Result<std::string>::failure("The download was interrupted.")});
  EXPECT_FALSE(app.dialogs.installer_download);
  ASSERT_EQ(app.toasts.size(), 1u);
  EXPECT_EQ(app.toasts[0].text, "The download was interrupted.");
  EXPECT_TRUE(app.dialogs.update_offer.has_value());

  s.h.installer_failure = "The installer couldn't be started: Permission denied";
  app.apply(worker::InstallerReady{Result<std::string>(std::string("/tmp/x/setup"))});
  EXPECT_EQ(app.toasts.back().text, "The installer couldn't be started: Permission denied");
  EXPECT_EQ(s.h.close_calls, 0);

  s.h.installer_failure.reset();
  app.apply(worker::InstallerReady{Result<std::string>(std::string("/tmp/x/setup"))});
  EXPECT_EQ(s.h.installers_run.size(), 2u);
  EXPECT_EQ(s.h.saves, 1);
  EXPECT_EQ(s.h.close_calls, 1);
}

// A code equal to the stored device saves nothing. A changed pin replaces the device and saves
// once.
TEST(PairingCodeMessage, SavesOnlyAChangedDevice) {
  Started s;
  s.app->apply(worker::PairingCode{Device{"ABC123", "1234"}});
  EXPECT_EQ(s.h.saves, 0);
  s.app->apply(worker::PairingCode{Device{"ABC123", "9999"}});
  EXPECT_EQ(s.h.saves, 1);
  EXPECT_EQ(s.app->store.device->pin, "9999");
}

// Every poll answer clears poll_running so the next poll may start. An empty answer changes
// nothing, and so does one whose stamp (100) is not newer than remote_applied_at (100).
// change_library_unsaved sets up the stamp without adding a save.
TEST(RemotePlaylistMessage, ReleasesThePollAndIgnoresOldOrEmptyAnswers) {
  Started s;
  App& app = *s.app;
  app.change_library_unsaved([&](Store& library) { library.remote_applied_at = 100; });
  app.pairing.poll_running = true;
  app.apply(worker::RemotePlaylistPolled{});
  EXPECT_FALSE(app.pairing.poll_running);
  app.pairing.poll_running = true;
  app.apply(worker::RemotePlaylistPolled{RemotePlaylist{"http://x/l.m3u", "", 100}});
  EXPECT_FALSE(app.pairing.poll_running);
  EXPECT_EQ(s.h.saves, 0);
  EXPECT_EQ(app.store.playlists.size(), 2u);
}

// A link the form rejects is still recorded: its stamp 50 is stored and saved. The identical
// answer sent again is therefore not newer and raises no second toast.
TEST(RemotePlaylistMessage, BadLinkIsReportedOnceAndRecorded) {
  Started s;
  App& app = *s.app;
  app.apply(worker::RemotePlaylistPolled{RemotePlaylist{"HTTP://x/l.m3u", "", 50}});
  EXPECT_EQ(app.store.remote_applied_at, 50);
  EXPECT_EQ(s.h.saves, 1);
  ASSERT_EQ(app.toasts.size(), 1u);
  EXPECT_EQ(app.toasts[0].text,
            "A playlist was sent from your phone, but the link isn't valid. Check it and send it again.");
  app.apply(worker::RemotePlaylistPolled{RemotePlaylist{"HTTP://x/l.m3u", "", 50}});
  EXPECT_EQ(app.toasts.size(), 1u);

  // A link longer than any the form takes is refused the same way.
  app.apply(worker::RemotePlaylistPolled{RemotePlaylist{"https://x/" + std::string(kLongestAddress, 'l'), "", 60}});
  // A link longer than kLongestAddress is refused like the bad one: stamp 60 is recorded, no
  // playlist is added, and the toast text is the same.
  EXPECT_EQ(app.store.remote_applied_at, 60);
  EXPECT_EQ(app.store.playlists.size(), 2u);
  ASSERT_EQ(app.toasts.size(), 2u);
  EXPECT_EQ(app.toasts[1].text, app.toasts[0].text);
}

// With next_id at 5, the sent playlist gets id 6 and next_id becomes 6. It is named with the
// default name numbered as the third playlist, and stamped with the harness's unix time. It
// becomes active and loads without the cache. The form closes, the screen returns Home, a toast
// quotes the name, and the save contains all three playlists.
TEST(RemotePlaylistMessage, NewLinkAddsANamedPlaylistAndSwitchesToIt) {
  Started s;
  App& app = *s.app;
  app.change_library_unsaved([&](Store& library) { library.next_id = 5; });
  app.dialogs.form = PlaylistForm{};
  app.navigation.screen = Screen{Screen::Settings};
  app.apply(worker::RemotePlaylistPolled{RemotePlaylist{"https://x/l.m3u", "", 70}});
  ASSERT_EQ(app.store.playlists.size(), 3u);
  const Playlist& added = app.store.playlists.back();
  EXPECT_EQ(added.id, 6u);
  EXPECT_EQ(app.store.next_id, 6u);
  EXPECT_EQ(added.name, "KALDORA VIEW 3");
  EXPECT_EQ(added.added_at, s.h.unix_now);
  EXPECT_EQ(std::get<M3uUrlSource>(added.source).url, "https://x/l.m3u");
  EXPECT_EQ(app.store.active, 6u);
  ASSERT_FALSE(s.h.loads.empty());
  EXPECT_EQ(s.h.loads.back().playlist_id, 6u);
  EXPECT_FALSE(s.h.loads.back().use_cache);
  EXPECT_FALSE(app.dialogs.form.has_value());
  EXPECT_TRUE(app.navigation.screen == Screen{Screen::Home});
  ASSERT_EQ(app.toasts.size(), 1u);
  EXPECT_EQ(app.toasts[0].text, "Playlist received from your phone · loading “KALDORA VIEW 3”…");
  EXPECT_EQ(s.h.last_saved.playlists.size(), 3u);
}

TEST(RemotePlaylistMessage, NamesOfSentPlaylists) {
  {
    // In an empty library the first sent playlist gets id 1 and the default name without a number.
    // A device secret is set so start-up doesn't need to make one.
    AppHarness h;
    Store store;
    store.device_secret = "kept";
    App& app = h.start(store);
    app.apply(worker::RemotePlaylistPolled{RemotePlaylist{"https://x/l.m3u", "", 1}});
    EXPECT_EQ(app.store.playlists.at(0).name, "KALDORA VIEW");
    EXPECT_EQ(app.store.playlists.at(0).id, 1u);
  }
  {
    Started s;
    // A name sent from the phone is used as given.
    s.app->apply(worker::RemotePlaylistPolled{RemotePlaylist{"https://x/l.m3u", "Living room", 1}});
    EXPECT_EQ(s.app->store.playlists.back().name, "Living room");
  }
}

// Ids 1, 2 and the largest uint64_t are taken, so counting on from the largest would wrap to 0.
// The smallest free id, 3, is used instead, and it becomes active and is loaded.
TEST(RemotePlaylistMessage, NewLinkNeverGetsIdZeroWhenTheLargestIdIsTaken) {
  Started s;
  App& app = *s.app;
  // A hand-edited library can hold the largest id; the next one must not wrap around to 0.
  app.change_library_unsaved([&](Store& library) { library.playlists.push_back(
      Playlist{std::numeric_limits<uint64_t>::max(), "Edited", M3uUrlSource{"https://x/a.m3u"}, 1, std::nullopt}); });
  app.apply(worker::RemotePlaylistPolled{RemotePlaylist{"https://x/l.m3u", "", 70}});
  ASSERT_EQ(app.store.playlists.size(), 4u);
  const uint64_t added = app.store.playlists.back().id;
  EXPECT_EQ(added, 3u);  // the smallest free one
  EXPECT_EQ(app.store.active, added);
  EXPECT_EQ(s.h.loads.back().playlist_id, added);
}

// A sent link equal to an existing playlist's URL reuses that playlist instead of adding one. It
// keeps its own name "Mine" over the sent name, becomes active, and reloads without the cache. The
// toast then names no playlist.
TEST(RemotePlaylistMessage, KnownLinkReusesThePlaylistAndKeepsItsName) {
  Started s;
  App& app = *s.app;
  app.change_library_unsaved([&](Store& library) { library.playlists.push_back(Playlist{8, "Mine", M3uUrlSource{"https://x/l.m3u"}, 1, std::nullopt}); });
  app.apply(worker::RemotePlaylistPolled{RemotePlaylist{"https://x/l.m3u", "Other name", 70}});
  EXPECT_EQ(app.store.playlists.size(), 3u);
  EXPECT_EQ(app.store.playlists.back().name, "Mine");
  EXPECT_EQ(app.store.active, 8u);
  EXPECT_EQ(s.h.loads.back().playlist_id, 8u);
  EXPECT_FALSE(s.h.loads.back().use_cache);
  ASSERT_EQ(app.toasts.size(), 1u);
  EXPECT_EQ(app.toasts[0].text, "Playlist received from your phone");
}
