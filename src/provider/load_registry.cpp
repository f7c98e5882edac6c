/*
 * Tracks, per playlist, the newest sequence number given out and whether the playlist was removed,
 * all under one mutex. A load takes a number from `begin_load`, and its results may be written
 * only while `may_write` finds that number still newest and the playlist present. Edits take a
 * newer number, so loads already running lose.
 */
#include "provider/load_registry.hpp"

uint64_t LoadRegistry::begin_load(uint64_t playlist_id) {
  std::lock_guard lock(mutex_);
  Entry& entry = entries_[playlist_id];
  entry.newest = ++last_seq_;
  entry.removed = false;  // ids are never reused: a load is only started for a playlist that exists
  return entry.newest;
}

void LoadRegistry::playlist_edited(uint64_t playlist_id) {
  std::lock_guard lock(mutex_);
  // Taking a fresh number makes every load started before the edit fail `may_write`.
  entries_[playlist_id].newest = ++last_seq_;
}

void LoadRegistry::playlist_removed(uint64_t playlist_id) {
  std::lock_guard lock(mutex_);
  entries_[playlist_id].removed = true;
}

bool LoadRegistry::may_write(uint64_t playlist_id, uint64_t load_seq) const {
  std::lock_guard lock(mutex_);
  const auto found = entries_.find(playlist_id);
  // A playlist never seen here, or a load that has been superseded, may not write.
  return found != entries_.end() && !found->second.removed && found->second.newest == load_seq;
}
