/*
 * Checks that removing the active playlist empties the catalogue and every value computed from it.
 * It covers both the case where it was the only playlist and the case where another takes over and
 * starts loading. The harness records the catalogue loads the app starts, and the test answers the
 * start-up load itself.
 */
#include <gtest/gtest.h>

#include "support/app_harness.hpp"

namespace {

// Two live channels in one category and one rated movie, enough for search, filtering and ratings
// to derive something.
CatalogHandle browsed_catalog() {
  auto catalog = std::make_shared<Catalog>();
  catalog->live = make_section({make_item(Kind::Live, "BBC", "News"), make_item(Kind::Live, "ITV", "News")});
  catalog->movies = make_section({make_item(Kind::Movie, "Film", "Drama", "7.5")});
  return catalog;
}

}  // namespace

// Removing the active playlist leaves no value derived from its catalogue behind, whether another
// playlist follows (and loads) or none is left.
TEST(RemovePlaylist, TheActiveOneClearsItsCatalogueAndEverythingDerivedFromIt) {
  struct Case {
    const char* name;
    std::vector<Playlist> playlists;
    bool next_loads;
  };
  const Case cases[] = {
      {"the last playlist", {xtream_playlist(1)}, false},
      {"one of two", {xtream_playlist(1), xtream_playlist(2)}, true},
  };
  for (const Case& c : cases) {
    AppHarness h;
    App& app = h.start(paired_store(c.playlists));
    // Answers the start-up load with that load's sequence number so its catalogue is installed.
    app.apply(catalog_msg(1, browsed_catalog(), h.loads.back().load_seq));
    ASSERT_TRUE(app.catalogue.catalog) << c.name;
    app.navigation.search = "b";
    app.list_state(Kind::Live).category = "News";
    ASSERT_TRUE(app.filtered_items(*app.catalogue.catalog, Kind::Live, false));
    app.catalogue.series_info.insert_or_assign(1, FetchState<SeriesInfo>::loading());
    app.catalogue.movie_info.insert_or_assign(1, FetchState<MovieInfo>::loading());
    app.catalogue.guide[1] = GuideSlot{};
    app.catalogue.selected_season = 2;
    // Forgets the start-up loads so h.loads counts only loads that the removal starts.
    h.forget_startup();
    const uint64_t generation = app.catalogue.generation;

    app.remove_playlist(1);
    EXPECT_FALSE(app.catalogue.catalog) << c.name;
    // The generation only has to grow, not reach any exact value.
    EXPECT_GT(app.catalogue.generation, generation) << c.name;
    EXPECT_TRUE(app.catalogue.top_rated.empty()) << c.name;
    EXPECT_TRUE(app.catalogue.search_indexes.empty()) << c.name;
    EXPECT_TRUE(app.catalogue.list_states.empty()) << c.name;
    EXPECT_TRUE(app.catalogue.list_cache.empty()) << c.name;
    EXPECT_TRUE(app.catalogue.series_info.empty()) << c.name;
    EXPECT_TRUE(app.catalogue.movie_info.empty()) << c.name;
    EXPECT_TRUE(app.catalogue.guide.empty()) << c.name;
    EXPECT_EQ(app.catalogue.selected_season, 0u) << c.name;
    EXPECT_FALSE(app.catalogue.load_error.has_value()) << c.name;
    // A second playlist becomes the next to load, so loading is set and one load is started; with
    // none left, neither happens.
    EXPECT_EQ(app.catalogue.loading.has_value(), c.next_loads) << c.name;
    EXPECT_EQ(h.loads.size(), c.next_loads ? 1u : 0u) << c.name;
  }
}
