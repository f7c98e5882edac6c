/*
 * Checks that App::filtered_items hands back shared lists of catalogue positions. A list is reused
 * while its inputs stay the same and rebuilt when they change. Each test builds a Fixture, which
 * starts the app with one playlist and applies a small catalogue. The test then changes the search
 * text, a list's category or the catalogue object. Equal pointers show that a list was reused, and
 * a list a caller still holds keeps its old positions. The last tests compare search_lists, and a
 * series of typed searches, against a plain filter_item_indices pass.
 */
#include <gtest/gtest.h>

#include "support/app_harness.hpp"
#include "app/lists/list_filter.hpp"
#include "app/lists/search_text.hpp"

namespace {

// Live positions are 0 "BBC News" (News), 1 "Sky Sport" (Sport) and 2 "CNN" (News); the only
// movie, at 0, is "Newsroom".
struct Fixture {
  AppHarness h;
  App* app = nullptr;
  Fixture() {
    Store store = paired_store({xtream_playlist(1)});
    app = &h.start(store);
    auto catalog = std::make_shared<Catalog>();
    catalog->live = make_section({make_item(Kind::Live, "BBC News", "News"), make_item(Kind::Live, "Sky Sport", "Sport"),
                                  make_item(Kind::Live, "CNN", "News")});
    catalog->movies = make_section({make_item(Kind::Movie, "Newsroom", "Drama")});
    // The catalogue message carries the sequence number of the harness's most recent load.
    app->apply(catalog_msg(1, catalog, h.loads.back().load_seq));
  }
};

}  // namespace

TEST(FilteredItems, SameTrimmedLowerCasedSearchReusesTheList) {
  Fixture f;
  App& app = *f.app;
  app.navigation.search = "news";
  auto first = app.filtered_items(*app.catalogue.catalog, Kind::Live, false);
  EXPECT_EQ(*first, (Positions{0}));
  // "  NEWS " trims and lower-cases to the same search text as "news", so the same list object
  // comes back.
  app.navigation.search = "  NEWS ";
  auto second = app.filtered_items(*app.catalogue.catalog, Kind::Live, false);
  EXPECT_EQ(first.get(), second.get());
  // "n" matches "BBC News" and "CNN" but not "Sky Sport", so the new list holds positions 0 and 2.
  app.navigation.search = "n";
  auto third = app.filtered_items(*app.catalogue.catalog, Kind::Live, false);
  EXPECT_NE(first.get(), third.get());
  EXPECT_EQ(*third, (Positions{0, 2}));
  EXPECT_EQ(*first, (Positions{0}));  // a held list stays valid after the entry is replaced
}

TEST(FilteredItems, CategoryChangeRebuildsOnlyTheCategoryList) {
  Fixture f;
  App& app = *f.app;
  // The last argument picks one of two lists: false follows the list state's category, while true
  // ignores it.
  auto screen_list = app.filtered_items(*app.catalogue.catalog, Kind::Live, false);
  auto search_list = app.filtered_items(*app.catalogue.catalog, Kind::Live, true);
  app.list_state(Kind::Live).category = "News";
  auto screen_after = app.filtered_items(*app.catalogue.catalog, Kind::Live, false);
  auto search_after = app.filtered_items(*app.catalogue.catalog, Kind::Live, true);
  EXPECT_NE(screen_list.get(), screen_after.get());
  EXPECT_EQ(*screen_after, (Positions{0, 2}));
  // The search list ignores the category, so changing it leaves that list's entry in place.
  EXPECT_EQ(search_list.get(), search_after.get());
  EXPECT_EQ(*search_after, (Positions{0, 1, 2}));
}

TEST(FilteredItems, NewCatalogueWithTheSameContentRebuildsEveryList) {
  Fixture f;
  App& app = *f.app;
  auto before = app.filtered_items(*app.catalogue.catalog, Kind::Live, false);
  // The copy has equal content but is a new catalogue object, and every list is rebuilt against
  // it.
  app.apply(catalog_msg(1, std::make_shared<Catalog>(*app.catalogue.catalog), f.h.loads.back().load_seq));
  auto after = app.filtered_items(*app.catalogue.catalog, Kind::Live, false);
  EXPECT_NE(before.get(), after.get());
  EXPECT_EQ(*before, *after);
}

TEST(FilteredItems, BlankSearchListsTheWholeCategoryAndInsertsTheListState) {
  Fixture f;
  App& app = *f.app;
  // A search of only whitespace trims to empty, so the whole category is listed.
  app.navigation.search = " \t ";
  EXPECT_FALSE(app.catalogue.list_states.contains(Kind::Movie));
  EXPECT_EQ(*app.filtered_items(*app.catalogue.catalog, Kind::Movie, false), (Positions{0}));
  EXPECT_TRUE(app.catalogue.list_states.contains(Kind::Movie));
}

TEST(SearchLists, OneListPerKindInTheGivenOrder) {
  Fixture f;
  App& app = *f.app;
  app.navigation.search = "news";
  // Series has no items here, so its list is empty, and unlike filtered_items this creates no list
  // state for it.
  auto lists = search_lists(app, *app.catalogue.catalog, {Kind::Live, Kind::Movie, Kind::Series});
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[0].first, Kind::Live);
  EXPECT_EQ(*lists[0].second, (Positions{0}));
  // The movie "Newsroom" contains "news", so Movie also yields position 0.
  EXPECT_EQ(*lists[1].second, (Positions{0}));
  EXPECT_TRUE(lists[2].second->empty());
  EXPECT_FALSE(app.catalogue.list_states.contains(Kind::Series));
}

TEST(FilteredItems, TypingLetterByLetterFindsWhatAFreshSearchFinds) {
  Fixture f;
  App& app = *f.app;
  // Narrowing, widening (a letter taken back) and a new word, each against a plain pass over the items,
  // in one category and in all (where the catalogue's search index answers).
  for (const std::optional<std::string>& category : {std::optional<std::string>("News"), std::optional<std::string>()}) {
    app.list_state(Kind::Live).category = category;
    // The entries narrow letter by letter, take a letter back ("news" to "new") and then start new
    // words. Each result must equal a fresh pass; for example, "bbc news" finds only position 0.
    for (const char* typed : {"", "n", "ne", "new", "news", "new", "c", "cn", "b", "bbc news", "sky", "s news"}) {
      app.navigation.search = typed;
      EXPECT_EQ(*app.filtered_items(*app.catalogue.catalog, Kind::Live, false),
                filter_item_indices(app.catalogue.catalog->live.items, category, search_text(typed)))
          << typed;
    }
  }
}
