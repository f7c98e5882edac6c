#pragma once
// Which load of each playlist is the newest, so that a superseded load, or one whose playlist was
// edited or removed meanwhile, does not overwrite the playlist's cache and load-size files. Shared by
// the application (which starts loads and edits playlists) and the loader threads, by shared_ptr.
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

class LoadRegistry {
 public:
  // A new load of the playlist: its sequence number, which supersedes every earlier load.
  uint64_t begin_load(uint64_t playlist_id);
  // The same for a load numbered by the caller (numbers rising over the run).
  void note_load(uint64_t playlist_id, uint64_t load_seq);
  // The playlist's source changed: loads running now may no longer write its files.
  void playlist_edited(uint64_t playlist_id);
  // The playlist is gone: none of its loads may write its files.
  void playlist_removed(uint64_t playlist_id);
  // Whether the load is still the newest of a playlist that exists.
  bool may_write(uint64_t playlist_id, uint64_t load_seq) const;

 private:
  struct Entry {
    uint64_t newest = 0;
    bool removed = false;
  };

  mutable std::mutex mutex_;
  uint64_t last_seq_ = 0;
  std::unordered_map<uint64_t, Entry> entries_;
};

using LoadRegistryHandle = std::shared_ptr<LoadRegistry>;
