#include "jobs/load_registry.hpp"

#include <algorithm>

uint64_t LoadRegistry::begin_load(uint64_t playlist_id) {
  std::lock_guard lock(mutex_);
  const uint64_t seq = ++last_seq_;
  Entry& entry = entries_[playlist_id];
  entry.newest = seq;
  entry.removed = false;  // ids are never reused: a load is only started for a playlist that exists
  return seq;
}

void LoadRegistry::note_load(uint64_t playlist_id, uint64_t load_seq) {
  std::lock_guard lock(mutex_);
  last_seq_ = std::max(last_seq_, load_seq);
  Entry& entry = entries_[playlist_id];
  entry.newest = load_seq;
  entry.removed = false;
}

void LoadRegistry::playlist_edited(uint64_t playlist_id) {
  std::lock_guard lock(mutex_);
  entries_[playlist_id].newest = ++last_seq_;
}

void LoadRegistry::playlist_removed(uint64_t playlist_id) {
  std::lock_guard lock(mutex_);
  entries_[playlist_id].removed = true;
}

bool LoadRegistry::may_write(uint64_t playlist_id, uint64_t load_seq) const {
  std::lock_guard lock(mutex_);
  const auto found = entries_.find(playlist_id);
  return found != entries_.end() && !found->second.removed && found->second.newest == load_seq;
}
