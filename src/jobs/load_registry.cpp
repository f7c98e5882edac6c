/*
 * Keeps one sequence counter for all loads and, for each playlist, the newest load's number and a
 * removed flag, all under one mutex. A load may write while its number is still its playlist's
 * newest, and is current while it is also the newest load of any playlist. Writes are counted from
 * begin_write until their Writing is destroyed, and close waits on the condition variable for that
 * count to reach zero: first plainly, then again after raising the stop flag that wanted() reads.
 */
#include "jobs/load_registry.hpp"

uint64_t LoadRegistry::begin_load(uint64_t playlist_id) {
  std::lock_guard lock(mutex_);
  // Numbers start at 1 and only grow, so an entry's default newest of 0 never matches a real load.
  const uint64_t seq = ++last_seq_;
  newest_load_ = seq;
  Entry& entry = entries_[playlist_id];
  entry.newest = seq;
  entry.removed = false;  // ids are never reused: a load is only started for a playlist that exists
  return seq;
}

void LoadRegistry::playlist_edited(uint64_t playlist_id) {
  std::lock_guard lock(mutex_);
  // Taking a number no load holds makes every running load fail is_newest: newest 5 becomes 6, and
  // load 5 may no longer write.
  entries_[playlist_id].newest = ++last_seq_;
}

void LoadRegistry::playlist_removed(uint64_t playlist_id) {
  std::lock_guard lock(mutex_);
  // The entry keeps its newest number; only a later begin_load clears the flag.
  entries_[playlist_id].removed = true;
}

bool LoadRegistry::may_write(uint64_t playlist_id, uint64_t load_seq) const {
  std::lock_guard lock(mutex_);
  return is_newest(playlist_id, load_seq);
}

bool LoadRegistry::is_current(uint64_t playlist_id, uint64_t load_seq) const {
  std::lock_guard lock(mutex_);
  return load_seq == newest_load_ && is_newest(playlist_id, load_seq);
}

bool LoadRegistry::is_newest(uint64_t playlist_id, uint64_t load_seq) const {
  const auto found = entries_.find(playlist_id);
  return found != entries_.end() && !found->second.removed && found->second.newest == load_seq;
}

std::optional<LoadRegistry::Writing> LoadRegistry::begin_write(uint64_t playlist_id, uint64_t load_seq) {
  std::lock_guard lock(mutex_);
  if (closing_ || !is_newest(playlist_id, load_seq)) return std::nullopt;
  ++writes_;
  return Writing(*this, playlist_id, load_seq);
}

void LoadRegistry::end_write() {
  {
    std::lock_guard lock(mutex_);
    --writes_;
  }
  // Notified after the lock is released, so a woken close can take it at once.
  writes_ended_.notify_all();
}

bool LoadRegistry::close(std::chrono::milliseconds finish_wait, std::chrono::milliseconds stop_wait) {
  std::unique_lock lock(mutex_);
  closing_ = true;
  const auto none_running = [this] { return writes_ == 0; };
  if (writes_ended_.wait_for(lock, finish_wait, none_running)) return true;
  // Set under the lock but read by writers without it, hence atomic; a writer that sees it gives
  // up between pieces.
  stop_writes_ = true;
  return writes_ended_.wait_for(lock, stop_wait, none_running);
}

LoadRegistry::Writing::~Writing() {
  if (registry_) registry_->end_write();
}

bool LoadRegistry::Writing::wanted() const {
  // A moved-from Writing has no registry and always answers true.
  return !registry_ || (!registry_->stop_writes_ && registry_->may_write(playlist_id_, load_seq_));
}
