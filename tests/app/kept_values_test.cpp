// Values the frame reads on every repaint are computed once per change of what they derive from, and
// never read stale after a change made from any screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/frame_harness.hpp"

namespace {

// Playlist 1 is a provider playlist and playlist 2 a playlist file. Saved entries belong to the
// playlist named in their first field: Film 1 is starred and played under 1, and Film 2 is starred
// under 2. This gives each playlist distinct favourite and history rows.
Store two_playlists() {
  Store store = provider_store();
  store.playlists.push_back(m3u_file_playlist(2));
  store.favorites = {Saved{1, make_item(Kind::Movie, "Film 1", "Drama"), 1, ""},
                     Saved{2, make_item(Kind::Movie, "Film 2", "Drama"), 1, ""}};
  store.recent = {Saved{1, make_item(Kind::Movie, "Film 1", "Drama"), 1, ""}};
  return store;
}

// Installs a catalogue for playlist 1 using the sequence of the start-up load still pending, then
// draws one frame. The first channel gets a stream id.
struct Showing : FramedApp {
  Showing() : FramedApp(two_playlists()) {
    auto catalog = std::make_shared<Catalog>();
    catalog->live = make_section({make_item(Kind::Live, "News One", "News"), make_item(Kind::Live, "Sport", "Sport")});
    catalog->movies = make_section({make_item(Kind::Movie, "Film 1", "Drama"), make_item(Kind::Movie, "Film 2", "Drama"),
                                    make_item(Kind::Movie, "Film 3", "Comedy")});
    catalog->live.items[0].stream_id = 11;
    app.apply(catalog_msg(1, catalog, app.catalogue.loading->load_seq));
    frame();
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }
};

// On each screen the favourite key set is built at most once and then reused for four more frames.
// Starring Film 3 adds exactly one build and shows at once. Switching to playlist 2 yields only
// its own favourite, Film 2.
TEST(KeptValues, FavouriteKeysAreBuiltOncePerChangeOnEveryScreen) {
  Showing f;
  for (const Screen screen : {Screen::browse(Kind::Movie), Screen{Screen::Home}, Screen::browse(Kind::Live)}) {
    f.app.navigation.screen = screen;
    // Selecting a channel makes the channel panel read the keys as well.
    f.app.list_state(Kind::Live).selected = 0;  // the channel panel asks too
    f.app.dialogs.details = f.app.catalogue.catalog->movies.items[0];
    f.frame();
    const uint64_t built = f.app.kept.favourite_keys.computations();
    f.frames(4);
    EXPECT_EQ(f.app.kept.favourite_keys.computations(), built) << "no change, no new set";
  }
  f.app.navigation.search = "film";
  f.app.navigation.screen = Screen{Screen::Home};  // the search results
  f.frame();
  const uint64_t built = f.app.kept.favourite_keys.computations();
  f.frames(3);
  EXPECT_EQ(f.app.kept.favourite_keys.computations(), built);

  // A favourite added from anywhere, and a switch of playlist, show at once.
  EXPECT_FALSE(f.app.favourite_item_keys().contains("Film 3"));
  f.app.item_action(f.app.catalogue.catalog->movies.items[2], ItemAction::ToggleFavorite, false);
  f.frame();
  EXPECT_TRUE(f.app.favourite_item_keys().contains("Film 3"));
  EXPECT_EQ(f.app.kept.favourite_keys.computations(), built + 1);
  f.app.switch_playlist(2, true);
  EXPECT_EQ(f.app.favourite_item_keys(), (std::unordered_set<std::string>{"Film 2"}));
}

// The favourites and history lists are recomputed only after a change, such as a new star or a
// played item. playlists_shown hands out a shared copy: the same pointer is returned while nothing
// changes, and a removal produces a new copy while the held one keeps both playlists.
TEST(KeptValues, SavedListsAndPlaylistsAreCopiedOnlyWhenTheyChange) {
  Showing f;
  f.app.navigation.screen = Screen{Screen::Favorites};
  f.app.navigation.favorites_tab = Kind::Movie;
  f.frames(2);
  const uint64_t favourites = f.app.kept.favourites_shown.computations();
  f.frames(3);
  EXPECT_EQ(f.app.kept.favourites_shown.computations(), favourites);
  EXPECT_EQ(f.app.favourites_shown(Kind::Movie, "").size(), 1u);
  f.app.item_action(f.app.catalogue.catalog->movies.items[1], ItemAction::ToggleFavorite, false);
  f.frame();
  EXPECT_EQ(f.app.favourites_shown(Kind::Movie, "").size(), 2u) << "a star added shows on the list";

  f.app.navigation.screen = Screen{Screen::Recent};
  f.frames(2);
  const uint64_t history = f.app.kept.history.computations();
  f.frames(3);
  EXPECT_EQ(f.app.kept.history.computations(), history);
  Item film = f.app.catalogue.catalog->movies.items[2];
  film.url = "http://tv.example/movie/u/p/3.mkv";
  f.app.play_item(film, "");
  EXPECT_EQ(f.app.history_shown("").size(), 2u) << "what was played joins the history";

  f.app.navigation.screen = Screen{Screen::Playlists};
  f.frames(2);
  const auto held = f.app.playlists_shown();
  f.frames(3);
  EXPECT_EQ(f.app.playlists_shown().get(), held.get()) << "the same copy while nothing changes";
  f.app.remove_playlist(2);
  EXPECT_EQ(f.app.playlists_shown()->size(), 1u);
  EXPECT_EQ(held->size(), 2u) << "a held copy stays whole";
}

// The Home rows are rebuilt only when the library changes. A newly played or starred film comes
// first in its row, and playlist 2 shows its own rows: no history and Film 2 as its favourite.
TEST(KeptValues, HomeRowsAreCopiedOnlyWhenTheLibraryChanges) {
  Showing f;
  f.app.navigation.screen = Screen{Screen::Home};
  f.frames(2);
  const uint64_t recent = f.app.kept.home_recent.computations();
  const uint64_t favourites = f.app.kept.home_favourites.computations();
  EXPECT_GE(recent, 1u) << "Home draws the history row";
  EXPECT_GE(favourites, 1u) << "Home draws the favourites row";
  f.frames(3);
  EXPECT_EQ(f.app.kept.home_recent.computations(), recent) << "no change, no new copy";
  EXPECT_EQ(f.app.kept.home_favourites.computations(), favourites);

  // What was played or starred shows at once, first in its row.
  Item film = f.app.catalogue.catalog->movies.items[2];
  film.url = "http://tv.example/movie/u/p/3.mkv";
  f.app.play_item(film, "");
  ASSERT_EQ(f.app.home_recent_row().size(), 2u);
  EXPECT_EQ(f.app.home_recent_row().front().item.name, "Film 3");
  f.app.item_action(f.app.catalogue.catalog->movies.items[2], ItemAction::ToggleFavorite, false);
  ASSERT_EQ(f.app.home_favourites_row().size(), 2u);
  EXPECT_EQ(f.app.home_favourites_row().front().item.name, "Film 3");

  // Another playlist has rows of its own.
  f.app.switch_playlist(2, true);
  EXPECT_TRUE(f.app.home_recent_row().empty());
  ASSERT_EQ(f.app.home_favourites_row().size(), 1u);
  EXPECT_EQ(f.app.home_favourites_row().front().item.name, "Film 2");
}

// Whether the active playlist provides a guide is looked up once while frames repeat. The file
// playlist answers no.
TEST(KeptValues, GuideSourceIsLookedUpOncePerPlaylist) {
  Showing f;
  f.app.navigation.screen = Screen::browse(Kind::Live);
  f.app.list_state(Kind::Live).selected = 0;
  f.frames(2);
  const uint64_t looked = f.app.kept.guide_source.computations();
  f.frames(4);
  EXPECT_EQ(f.app.kept.guide_source.computations(), looked);
  EXPECT_TRUE(f.app.provides_guide());
  f.app.switch_playlist(2, true);
  EXPECT_FALSE(f.app.provides_guide()) << "a playlist file has no provider to ask";
}

// The custom player file's status is read again on a change of settings or a use of the player,
// never per frame. Removing the execute bit and changing settings shows it unready. Restoring the
// bit and opening an item externally shows it ready. Choosing VLC with no players found reads
// unready until look_for_players finds one.
TEST(KeptValues, CustomPlayerFileIsReadWhenSettingsChangeOrThePlayerIsUsedNotEveryFrame) {
  Showing f;
  const std::filesystem::path program = f.home.path() / "myplayer";
  std::ofstream(program) << "#!/bin/sh\n";
  chmod(program.c_str(), 0700);
  Settings settings = f.app.store.settings;
  settings.player = PlayerChoice::Custom;
  settings.custom_player = program.string();
  f.app.change_settings(settings);
  f.app.navigation.screen = Screen{Screen::Home};  // the sidebar and the banner both show the status
  f.frame();
  // Here computations is read as a field, not called as it is on the other kept values.
  const uint64_t reads = f.app.kept.player_status.computations;
  EXPECT_TRUE(f.app.player_status_shown().status.ready);
  EXPECT_EQ(f.app.player_status_shown().line, "Plays in myplayer");
  f.frames(4);
  EXPECT_EQ(f.app.kept.player_status.computations, reads) << "the file is not read on every frame";

  // Made unusable outside the program: the next change of settings or use of the player reads it again.
  chmod(program.c_str(), 0600);
  f.app.change_settings(settings);
  EXPECT_FALSE(f.app.player_status_shown().status.ready);
  chmod(program.c_str(), 0700);
  f.app.open_externally(f.app.catalogue.catalog->movies.items[0], "");
  EXPECT_TRUE(f.app.player_status_shown().status.ready);

  // Another choice or players found again count at once.
  f.app.playback.found_players = FoundPlayers{};
  settings.player = PlayerChoice::Vlc;
  f.app.change_library_unsaved([&](Store& library) { library.settings = settings; });
  EXPECT_FALSE(f.app.player_status_shown().status.ready);
  f.app.look_for_players(PlayerSearchToast::FoundOrNot);
  EXPECT_TRUE(f.app.player_status_shown().status.ready);
}

}  // namespace
