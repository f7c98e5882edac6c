/*
 * Keeps the store's playlists, favorites and recent lists consistent with each other. Saved
 * entries are matched by playlist id and item key, and their items get their texts copied out of
 * the catalogue's blocks. Deleting a playlist also drops its saved entries, moves the active
 * choice and clears its catalogue cache. New ids grow from the largest id seen so far.
 */
#include <algorithm>
#include <chrono>
#include <limits>
#include <set>

#include "store/catalog_cache.hpp"
#include "store/store.hpp"

namespace {

int64_t unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The smallest id from 1 that no playlist holds.
uint64_t smallest_unused_id(const std::vector<Playlist>& playlists) {
  std::set<uint64_t> used;
  for (const Playlist& playlist : playlists) used.insert(playlist.id);
  // Walks the sorted ids. With 1, 2 and 4, the id rises past 1 and 2 to 3, then stops at 4, giving
  // 3. A 0 is skipped.
  uint64_t id = 1;
  for (uint64_t taken : used) {
    if (taken < id) continue;
    if (taken > id) break;
    ++id;
  }
  return id;
}

}  // namespace

const Playlist* playlist_opened_at_start(const Store& store) {
  if (store.playlists.empty()) return nullptr;
  // An active id that matches no playlist falls through to the first playlist.
  if (store.active)
    for (const Playlist& playlist : store.playlists)
      if (playlist.id == *store.active) return &playlist;
  return &store.playlists.front();
}

void remove_saved_entry(std::vector<Saved>& entries, uint64_t playlist, std::string_view key) {
  std::erase_if(entries, [&](const Saved& entry) { return entry.playlist == playlist && entry.item.key == key; });
}

void remove_saved_of_playlist(std::vector<Saved>& entries, uint64_t playlist) {
  std::erase_if(entries, [&](const Saved& entry) { return entry.playlist == playlist; });
}

namespace {

// The item with each text in a block of its own: saved entries outlive their catalogue, whose packed
// text blocks they would otherwise keep alive.
Item with_own_texts(const Item& item) {
  Item own = item;
  for (SharedText* text : {&own.key, &own.name, &own.logo, &own.group, &own.url, &own.rating, &own.year,
                           &own.plot, &own.search_key})
    *text = SharedText(text->view());
  // When url and key held the same text, the url is set from the key's new copy rather than copied
  // separately.
  if (item.url == item.key) own.url = own.key;
  return own;
}

}  // namespace

void Store::push_recent(uint64_t playlist, const Item& item, std::string subtitle) {
  // Removing first keeps one entry per playlist and key, so playing an item again moves it to the
  // front.
  remove_saved_entry(recent, playlist, item.key);
  recent.insert(recent.begin(), Saved{playlist, with_own_texts(item), unix_now(), std::move(subtitle)});
  // The oldest entries, at the back, are dropped past kRecentLimit.
  if (recent.size() > kRecentLimit) recent.resize(kRecentLimit);
}

bool Store::toggle_favorite(uint64_t playlist, const Item& item) {
  auto found = std::find_if(favorites.begin(), favorites.end(), [&](const Saved& entry) {
    return entry.playlist == playlist && entry.item.key == item.key;
  });
  bool added = found == favorites.end();
  if (added) favorites.insert(favorites.begin(), Saved{playlist, with_own_texts(item), unix_now(), ""});
  else favorites.erase(found);
  return added;
}

std::string Store::ensure_device_secret(const std::function<std::string()>& make_secret) {
  if (device_secret.empty()) {
    std::string made = make_secret ? make_secret() : std::string();
    // A missing maker or an empty result leaves the secret unset and returns empty, so a later
    // call tries again.
    if (made.empty()) return {};
    device_secret = std::move(made);
  }
  return device_secret;
}

void Store::delete_playlist(uint64_t playlist) {
  std::erase_if(playlists, [&](const Playlist& entry) { return entry.id == playlist; });
  remove_saved_of_playlist(favorites, playlist);
  remove_saved_of_playlist(recent, playlist);
  if (active == playlist) {
    // An active playlist that was deleted passes to the first remaining one, or to none.
    if (playlists.empty()) active.reset();
    else active = playlists.front().id;
  }
  delete_catalog_cache(playlist);
}

uint64_t Store::next_playlist_id() {
  // Starting from next_id keeps deleted ids from being handed out again: next_id 5 with playlists
  // 2 and 3 gives 6.
  uint64_t largest = next_id;
  for (const Playlist& playlist : playlists) largest = std::max(largest, playlist.id);
  // Only a hand-edited file reaches the top; the id then never wraps to 0.
  uint64_t id = largest < std::numeric_limits<uint64_t>::max() ? largest + 1 : smallest_unused_id(playlists);
  next_id = id;
  return id;
}
