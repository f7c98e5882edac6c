/*
 * Tests Store's library operations inside a TempHome: recents, favorites, deleting a playlist,
 * picking new playlist ids and making the device secret once. Each effect is checked in memory.
 * Where it persists, it is checked again after save_library and Store::load, and compared against
 * as_loaded so that the search keys added on load are expected too.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "store/catalog_cache.hpp"
#include "store/search_key.hpp"
#include "store/store.hpp"
#include "support/temp_home.hpp"

namespace {

Item item_with_key(const std::string& key, const std::string& name = "Name") {
  Item item;
  item.key = key;
  item.name = name;
  return item;
}

Playlist playlist_with_id(uint64_t id) { return Playlist{id, "P" + std::to_string(id), M3uUrlSource{"u"}, 0, {}}; }

// What Store::load gives back for `store`: the same, with the search keys of the saved items.
Store as_loaded(Store store) {
  fill_saved_search_keys(store);
  return store;
}

// The store as it is read back after the caller saves it.
Store saved_and_loaded(const Store& store) {
  EXPECT_TRUE(save_library(store).ok());
  return Store::load();
}

// Unix time in whole seconds, used on both sides to bound the time stamp that push_recent records.
int64_t now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

TEST(StoreOperations, PushRecentMovesReplayToFrontAndKeepsSixty) {
  TempHome home;
  Store store;
  const int64_t before = now();
  store.push_recent(1, item_with_key("a"), "first");
  store.push_recent(1, item_with_key("b"), "");
  // Pushing a again moves it to the front and takes the new name and subtitle, so the list still
  // holds one entry for key a.
  store.push_recent(1, item_with_key("a", "Renamed"), "second");
  ASSERT_EQ(store.recent.size(), 2u);
  EXPECT_EQ(store.recent[0].item.key, "a");
  EXPECT_EQ(store.recent[0].item.name, "Renamed");
  EXPECT_EQ(store.recent[0].subtitle, "second");
  EXPECT_GE(store.recent[0].at, before);  // stamped when pushed, however long that took
  EXPECT_LE(store.recent[0].at, now());
  EXPECT_EQ(store.recent[1].item.key, "b");
  EXPECT_EQ(saved_and_loaded(store).recent.size(), 2u);

  Store many;
  // After 61 pushes the 60 newest remain: k60 is first, k1 is last, and k0, the oldest, is
  // dropped.
  for (int i = 0; i < 61; ++i) many.push_recent(1, item_with_key("k" + std::to_string(i)), "");
  ASSERT_EQ(many.recent.size(), 60u);
  EXPECT_EQ(many.recent.front().item.key, "k60");
  EXPECT_EQ(many.recent.back().item.key, "k1");
}

TEST(StoreOperations, IdentityIsPlaylistAndKey) {
  TempHome home;
  Store store;
  // The same key under playlists 1 and 2 counts as two entries, in recents and in favorites alike.
  store.push_recent(1, item_with_key("same"), "");
  store.push_recent(2, item_with_key("same"), "");
  EXPECT_EQ(store.recent.size(), 2u);
  EXPECT_TRUE(store.toggle_favorite(1, item_with_key("same")));
  EXPECT_TRUE(store.toggle_favorite(2, item_with_key("same")));
  EXPECT_EQ(store.favorites.size(), 2u);
}

TEST(StoreOperations, ToggleFavoriteTwiceRestores) {
  TempHome home;
  Store store;
  store.toggle_favorite(1, item_with_key("x"));
  std::vector<Saved> before = store.favorites;
  // toggle_favorite returns true when it adds, and the new favorite goes to the front with an
  // empty subtitle.
  EXPECT_TRUE(store.toggle_favorite(1, item_with_key("y")));
  EXPECT_EQ(store.favorites.front().item.key, "y");
  EXPECT_EQ(store.favorites.front().subtitle, "");
  // The match is by playlist and key alone, so a different name still removes y and returns false.
  EXPECT_FALSE(store.toggle_favorite(1, item_with_key("y", "Other name")));
  EXPECT_EQ(store.favorites, before);
  Store expected;
  expected.favorites = before;
  EXPECT_EQ(saved_and_loaded(store).favorites, as_loaded(expected).favorites);
}

TEST(StoreOperations, DeletePlaylist) {
  TempHome home;
  Store only;
  only.playlists.push_back(playlist_with_id(4));
  only.active = 4;
  only.push_recent(4, item_with_key("a"), "");
  only.toggle_favorite(4, item_with_key("a"));
  only.push_recent(5, item_with_key("b"), "");
  // A cached catalog for playlist 4 is written first, so the test can check that deleting the
  // playlist also removes its cache.
  Catalog catalog;
  catalog.live.items.push_back(item_with_key("a"));
  ASSERT_TRUE(write_catalog_cache(4, catalog));
  // Deleting the only, active playlist clears active and drops its favorites and recents, but
  // keeps the recent that belongs to playlist 5.
  only.delete_playlist(4);
  EXPECT_FALSE(only.active);
  EXPECT_TRUE(only.playlists.empty());
  EXPECT_TRUE(only.favorites.empty());
  ASSERT_EQ(only.recent.size(), 1u);
  EXPECT_EQ(only.recent[0].playlist, 5u);
  EXPECT_FALSE(load_catalog_cache(4));
  EXPECT_EQ(saved_and_loaded(only), as_loaded(only));

  Store several;
  for (uint64_t id : {1, 2, 3}) several.playlists.push_back(playlist_with_id(id));
  several.active = 3;
  // Deleting a playlist other than the active one keeps active at 3. Deleting the active 3 leaves
  // 2, the only one remaining, as active. The unknown id 99 changes nothing.
  several.delete_playlist(1);
  EXPECT_EQ(several.active, 3u);
  several.delete_playlist(3);
  EXPECT_EQ(several.active, 2u);
  several.delete_playlist(99);
  EXPECT_EQ(several.playlists.size(), 1u);
}

TEST(StoreOperations, NextPlaylistId) {
  Store store;
  EXPECT_EQ(store.next_playlist_id(), 1u);
  Store with_ids;
  with_ids.playlists = {playlist_with_id(3), playlist_with_id(9)};
  // The counter starts at 5 but the highest id is 9, so the next id is 10 and the counter moves up
  // to it.
  with_ids.next_id = 5;
  EXPECT_EQ(with_ids.next_playlist_id(), 10u);
  EXPECT_EQ(with_ids.next_id, 10u);
  with_ids.playlists.push_back(playlist_with_id(10));
  // Id 10 is removed again, yet the counter stays at 10, so the freed 10 is not handed out and the
  // next id is 11.
  std::erase_if(with_ids.playlists, [](const Playlist& p) { return p.id == 10; });
  EXPECT_EQ(with_ids.next_playlist_id(), 11u);

  // The largest uint64_t value.
  const uint64_t top = 18446744073709551615ull;
  Store at_top;
  at_top.playlists = {playlist_with_id(1), playlist_with_id(2), playlist_with_id(4), playlist_with_id(top)};
  // With the top id taken, counting up cannot go on, and the expected answer is 3, the lowest id
  // not in use.
  EXPECT_EQ(at_top.next_playlist_id(), 3u);
  Store counter_at_top;
  counter_at_top.next_id = top;
  // A counter at the top with no playlists gives 1.
  EXPECT_EQ(counter_at_top.next_playlist_id(), 1u);
}

TEST(StoreOperations, DeviceSecretMadeOnce) {
  TempHome home;
  Store store;
  int made = 0;
  auto maker = [&] {
    ++made;
    return std::string("secret-") + std::to_string(made);
  };
  // The maker runs on the first call only. Later calls return the stored secret, and the saved
  // library keeps it.
  EXPECT_EQ(store.ensure_device_secret(maker), "secret-1");
  EXPECT_EQ(saved_and_loaded(store).device_secret, "secret-1");
  EXPECT_EQ(store.ensure_device_secret(maker), "secret-1");
  EXPECT_EQ(made, 1);

  Store without_randomness;
  // A maker that returns an empty string leaves the secret empty, and the empty string is what is
  // returned.
  EXPECT_EQ(without_randomness.ensure_device_secret([] { return std::string(); }), "");
  EXPECT_EQ(without_randomness.device_secret, "");
}
