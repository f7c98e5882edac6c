#pragma once
// The playlist loader thread: offers the cached catalogue, then loads the playlist afresh from its source
// (provider server, M3U link or M3U file), keeps a good result in the cache and reports every outcome to
// the application as worker messages.
#include <cstdint>
#include <string>

#include "net/http.hpp"
#include "platform/result.hpp"
#include "platform/waker.hpp"
#include "jobs/load_registry.hpp"
#include "jobs/playlist_head_start.hpp"
#include "provider/progress.hpp"
#include "jobs/worker_msg.hpp"
#include "store/model.hpp"

inline constexpr int64_t kCatalogStaleSeconds = 43200;  // 12 hours

struct LoadJob {
  WorkerSender tx;
  Source source;
  WakerHandle waker;
  ProgressHandle progress;  // already reset to "Subscription", "Live TV", "Movies", "Series"
  uint64_t playlist_id = 0;
  bool use_cache = false;     // the cached catalogue may be sent first
  bool auto_refresh = false;  // a stale cached catalogue is followed by a fresh load
  uint64_t load_seq = 0;      // carried in every message
  LoadRegistryHandle loads;   // when set, only the playlist's newest load writes its files
  PlaylistHeadStartHandle head_start;  // what the start read ahead, taken when it is this playlist's
};

// The body of the loader thread; catches everything, so it may run detached.
void run_playlist_load(LoadJob job);

// The playlist file's bytes, at most `limit` of them (the limit of a downloaded playlist), or the
// error text "Couldn't open the playlist file: " with the reason (open_regular_file's: only a regular
// file, also one reached through a link, is read).
Result<std::string> read_playlist_file(const std::string& path, uint64_t limit = kApiByteLimit);

// The M3U file's catalogue, read as a file playlist is loaded: invalid UTF-8 repaired, then imported.
Result<Catalog> import_playlist_file(const std::string& path);

// Whether a catalogue fetched at `fetched_at` is older than the staleness limit at `now` (Unix seconds).
bool catalog_is_stale(int64_t fetched_at, int64_t now);
