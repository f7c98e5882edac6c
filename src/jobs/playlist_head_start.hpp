#pragma once
// A start's head start on the active playlist: while the window opens and its fonts are made, a thread of
// its own reads the library file, then the cache file of the playlist the start will make active or,
// when that cannot be read and the playlist is an M3U file, the file with its import. It writes nothing
// and sends nothing. The loader the application then starts for that playlist takes what was read
// instead of reading it again, and sends its messages as it always does.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "store/model.hpp"

// What the head start read for one playlist.
struct HeadStartRead {
  bool cache_read = false;          // the cache file was read: `cached` is what the loader would find
  std::optional<Catalog> cached;    // its catalogue, when the file held a usable one
  std::optional<Catalog> imported;  // the M3U file's, imported when there was no usable cache
};

class PlaylistHeadStart {
 public:
  // Starts reading from `data_folder` on a detached thread. Without the thread (it could not be
  // started), or when nothing was started, there is nothing to take.
  static void start(const std::shared_ptr<PlaylistHeadStart>& head_start, std::filesystem::path data_folder);

  // The reading itself, on the caller's thread; catches everything: a failure leaves nothing to take.
  void read(const std::filesystem::path& data_folder) noexcept;

  // For the load of `playlist_id` from `source`: what was read for exactly that playlist, waiting for it
  // while it is being read. None for another playlist or source, after the first take, and when the
  // reading failed, was never started or found no active playlist. Only the first call counts: what it
  // does not take is dropped.
  std::optional<HeadStartRead> take(uint64_t playlist_id, const Source& source);

 private:
  enum class Stage { NotStarted, ReadingLibrary, ReadingCatalogue, Done };

  void enter(Stage stage);

  std::mutex mutex_;
  std::condition_variable changed_;
  Stage stage_ = Stage::NotStarted;
  std::optional<uint64_t> playlist_id_;
  Source source_;
  std::optional<HeadStartRead> read_;  // none once taken, or when nothing was read
  bool refused_ = false;               // taken or refused: nothing more is kept
};

using PlaylistHeadStartHandle = std::shared_ptr<PlaylistHeadStart>;
