#pragma once
// Which load of each playlist is the newest, so that a superseded load, or one whose playlist was
// edited or removed meanwhile, does not overwrite the playlist's cache and load-size files, and which
// load the application waits for, so that every other one stops its downloads. Shared by the
// application (which starts loads and edits playlists) and the loader threads, by shared_ptr.
// It also knows which loads are writing those files, so that the program's close can wait for them.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

class LoadRegistry {
 public:
  // Held by a load while it writes its files; the write counts as running until it is destroyed.
  class Writing {
   public:
    Writing(LoadRegistry& registry, uint64_t playlist_id, uint64_t load_seq)
        : registry_(&registry), playlist_id_(playlist_id), load_seq_(load_seq) {}
    ~Writing();
    Writing(Writing&& other) noexcept
        : registry_(std::exchange(other.registry_, nullptr)), playlist_id_(other.playlist_id_),
          load_seq_(other.load_seq_) {}
    Writing(const Writing&) = delete;
    Writing& operator=(const Writing&) = delete;
    Writing& operator=(Writing&&) = delete;

    // Whether the write should go on: false once the closing program has stopped waiting for it, and
    // once the load may no longer write (its playlist edited or removed, or a newer load of it begun).
    bool wanted() const;

   private:
    LoadRegistry* registry_;
    uint64_t playlist_id_;
    uint64_t load_seq_;
  };

  // A new load of the playlist: its sequence number, which supersedes every earlier load.
  uint64_t begin_load(uint64_t playlist_id);
  // The playlist's source changed: loads running now may no longer write its files.
  void playlist_edited(uint64_t playlist_id);
  // The playlist is gone: none of its loads may write its files.
  void playlist_removed(uint64_t playlist_id);
  // Whether the load is still the newest of a playlist that exists.
  bool may_write(uint64_t playlist_id, uint64_t load_seq) const;
  // Whether the application still waits for the load: it may write, and no load of any playlist began
  // after it (the application shows one playlist and follows its newest load alone).
  bool is_current(uint64_t playlist_id, uint64_t load_seq) const;

  // The load starts writing its files, when it may write and the program is not closing; none
  // otherwise. The registry must outlive the returned value.
  std::optional<Writing> begin_write(uint64_t playlist_id, uint64_t load_seq);
  // The program closes: no write starts any more. Writes already running get up to `finish_wait` to
  // end; those still running then are asked to stop (each removes its unfinished temporary file) and get
  // up to `stop_wait` for that. True when no write runs any more.
  bool close(std::chrono::milliseconds finish_wait, std::chrono::milliseconds stop_wait);

 private:
  struct Entry {
    uint64_t newest = 0;
    bool removed = false;
  };

  bool is_newest(uint64_t playlist_id, uint64_t load_seq) const;  // with mutex_ held
  void end_write();

  mutable std::mutex mutex_;
  std::condition_variable writes_ended_;
  uint64_t last_seq_ = 0;
  uint64_t newest_load_ = 0;  // of any playlist
  std::unordered_map<uint64_t, Entry> entries_;
  int writes_ = 0;        // under mutex_
  bool closing_ = false;  // under mutex_
  std::atomic<bool> stop_writes_{false};  // read by writers between pieces, without the lock
};

using LoadRegistryHandle = std::shared_ptr<LoadRegistry>;
