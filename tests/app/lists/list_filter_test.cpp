/*
 * Checks the text filters behind the lists. search_text normalises what was typed, and
 * filter_item_indices and matching_groups pick item positions and group indices. The saved-list
 * helpers select favourites or recents by playlist, kind and search, and the search index must
 * agree with a plain pass over the items. Each test uses small hand-built inputs and compares
 * exact positions and orders.
 */
#include "app/lists/list_filter.hpp"

#include <gtest/gtest.h>

#include "support/app_harness.hpp"
#include "app/lists/search_text.hpp"

TEST(SearchText, TrimsUnicodeSpaceAndLowerCasesFully) {
  EXPECT_EQ(search_text("  News  "), "news");
  EXPECT_EQ(search_text("\u2003\u00a0ÉCOLE\t"), "école");
  EXPECT_EQ(search_text("ΟΔΟΣ"), "οδος");  // final sigma at the end of a word
  EXPECT_EQ(search_text("İ"), "i\u0307");     // one character becomes two
  EXPECT_EQ(search_text(" \t "), "");
  // Only the ends are trimmed; a space inside the text is kept.
  EXPECT_EQ(search_text("a b"), "a b");
}

TEST(FilterItems, CategoryIsExactAndSearchLooksOnlyAtTheName) {
  std::vector<Item> items{make_item(Kind::Live, "BBC One", "News"), make_item(Kind::Live, "Sky Sport", "Sport"),
                          make_item(Kind::Live, "CNN", "News"), make_item(Kind::Live, "Arte", "news ")};
  // The plot of Sky Sport mentions "bbc", yet "bbc" finds only position 0, because only names are
  // searched.
  items[1].plot = "bbc highlights";
  EXPECT_EQ(filter_item_indices(items, std::nullopt, ""), (Positions{0, 1, 2, 3}));
  EXPECT_EQ(filter_item_indices(items, std::string("News"), ""), (Positions{0, 2}));
  // The category must match exactly, so "news" matches neither "News" nor Arte's "news ".
  EXPECT_EQ(filter_item_indices(items, std::string("news"), ""), (Positions{}));
  EXPECT_EQ(filter_item_indices(items, std::nullopt, "bbc"), (Positions{0}));
  // Search terms arrive lower-cased and match names regardless of case: "n" hits "BBC One" and
  // "CNN".
  EXPECT_EQ(filter_item_indices(items, std::string("News"), "n"), (Positions{0, 2}));
  // No name contains "news", so no position is found, even though every category text holds some
  // form of it.
  EXPECT_EQ(filter_item_indices(items, std::nullopt, "news"), (Positions{}));
}

TEST(MatchingGroups, FindsCapitalsAndInnerWordsButNotSplitLetters) {
  std::vector<std::string> groups{"SPORTS HD", "Kids", "Eurosport", "Spo rt"};
  // out's leading nullopt stays first, and only then do the matches follow. "SPORTS HD" (0)
  // matches regardless of case and "Eurosport" (2) matches inside a word, while "Spo rt" does not.
  std::vector<std::optional<size_t>> out{std::nullopt};
  matching_groups(groups, "sport", out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_FALSE(out[0].has_value());
  EXPECT_EQ(out[1], 0u);
  EXPECT_EQ(out[2], 2u);
  std::vector<std::optional<size_t>> all;
  // An empty term matches every group, giving four entries in the initially empty vector.
  matching_groups(groups, "", all);
  EXPECT_EQ(all.size(), 4u);
}

namespace {

// Even positions are Live and odd positions Movie; every third position, from 0, belongs to
// playlist 7 and the rest to 8.
std::vector<Saved> interleaved(size_t count) {
  std::vector<Saved> list;
  for (size_t i = 0; i < count; ++i) {
    Saved saved;
    saved.playlist = i % 3 == 0 ? 7 : 8;
    saved.item = make_item(i % 2 ? Kind::Movie : Kind::Live, "Item " + std::to_string(i));
    list.push_back(saved);
  }
  return list;
}

}  // namespace

TEST(SavedLists, FirstNOfTheActivePlaylistInStoredOrder) {
  auto list = interleaved(60);  // playlist 7 owns positions 0, 3, ..., 57: 20 entries
  // The row stops at 14 entries: playlist 7's positions 0, 3, …, 39 in stored order.
  auto first = saved_of_playlist_first(list, 7, kRecentRowLength);
  ASSERT_EQ(first.size(), 14u);
  EXPECT_EQ(first.front().item.name, "Item 0");
  EXPECT_EQ(first.back().item.name, "Item 39");
  EXPECT_EQ(saved_of_playlist(list, 7).size(), 20u);
  // With no active playlist, both helpers return nothing.
  EXPECT_TRUE(saved_of_playlist_first(list, std::nullopt, 14).empty());
  EXPECT_TRUE(saved_of_playlist(list, std::nullopt).empty());
}

TEST(SavedLists, KindAndSearchFilter) {
  // Of playlist 7's positions 0, 3, 6 and 9, only the odd ones, 3 and 9, are movies.
  auto kept = retain_saved_of_kind(saved_of_playlist(interleaved(12), 7), Kind::Movie, "item");
  ASSERT_EQ(kept.size(), 2u);  // positions 3 and 9
  EXPECT_EQ(kept[0].item.name, "Item 3");
  EXPECT_EQ(kept[1].item.name, "Item 9");
  EXPECT_TRUE(retain_saved_of_kind(saved_of_playlist(interleaved(12), 7), Kind::Movie, "zzz").empty());
}

TEST(SavedLists, MatchingPositionsAreIntoTheWholeList) {
  auto list = interleaved(10);
  // Playlist 7 owns positions 0, 3, 6 and 9, and each pair's first element is the index into the
  // whole list, not into the filtered one.
  auto found = matching_saved_of_playlist(list, 7, "item");
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[1].first, 3u);
  EXPECT_EQ(found[3].first, 9u);
  EXPECT_EQ(found[3].second.item.name, "Item 9");
  EXPECT_TRUE(matching_saved_of_playlist(list, std::nullopt, "").empty());
}

TEST(SavedLists, RemoveOfActiveKeepsTheOthersInOrder) {
  auto list = interleaved(6);
  // With no active playlist nothing is removed; with playlist 7, positions 0 and 3 go, leaving 1,
  // 2, 4 and 5 in their order.
  remove_saved_of_active(list, std::nullopt);
  EXPECT_EQ(list.size(), 6u);
  remove_saved_of_active(list, 7);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].item.name, "Item 1");
  EXPECT_EQ(list[3].item.name, "Item 5");
}

TEST(SearchIndex, FindsWhatAPassOverTheItemsFinds) {
  // The names probe repeated words, an empty name, a single letter and a final "s". The needles
  // span several words, and one is longer than any name.
  std::vector<Item> items = {make_item(Kind::Live, "News News"), make_item(Kind::Live, ""), make_item(Kind::Live, "A"),
                             make_item(Kind::Live, "sky news"), make_item(Kind::Live, "Ends with s")};
  const SearchIndex index = build_search_index(items);
  for (const char* needle : {"s", "news", "a", "sky news x", "s n", "ends with s", "news news", "x"}) {
    EXPECT_EQ(search_index_positions(index, needle), filter_item_indices(items, std::nullopt, needle)) << needle;
  }
  EXPECT_TRUE(search_index_positions(build_search_index({}), "a").empty());
}
