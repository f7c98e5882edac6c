/*
 * Hands the start's early reading to the loader through one mutex-guarded stage and a condition
 * variable. start enters ReadingLibrary before the thread exists; read names the playlist, then
 * stores its result and ends at Done; take waits past ReadingLibrary, decides from the playlist id
 * and source whether the read is for its load, and either waits for Done and takes it or drops it.
 * refused_ marks that the single take has happened, so a read finishing later is discarded by its
 * own thread.
 */
#include "jobs/playlist_head_start.hpp"

#include <thread>
#include <utility>

#include "jobs/playlist_loader.hpp"
#include "store/catalog_cache.hpp"
#include "store/catalog_reader.hpp"
#include "store/data_folder.hpp"
#include "store/store.hpp"

void PlaylistHeadStart::start(const std::shared_ptr<PlaylistHeadStart>& head_start, std::filesystem::path data_folder) {
  // Entered before the thread starts, so a take that runs first waits instead of seeing NotStarted
  // and refusing.
  head_start->enter(Stage::ReadingLibrary);
  try {
    std::thread([head_start, folder = std::move(data_folder)] { head_start->read(folder); }).detach();
  } catch (...) {  // only a head start: the loader reads for itself
    // Done with no playlist named makes take refuse at once instead of waiting for ever.
    head_start->enter(Stage::Done);
  }
}

void PlaylistHeadStart::enter(Stage stage) {
  {
    std::lock_guard lock(mutex_);
    stage_ = stage;
  }
  changed_.notify_all();
}

void PlaylistHeadStart::read(const std::filesystem::path& data_folder) noexcept {
  try {
    const std::optional<Store> library = read_library_file(path_join(data_folder, "library.json"));
    const Playlist* playlist = library ? playlist_opened_at_start(*library) : nullptr;
    // Done with playlist_id_ unset: every take refuses.
    if (!playlist) return enter(Stage::Done);
    {
      std::lock_guard lock(mutex_);
      playlist_id_ = playlist->id;
      source_ = playlist->source;
      // The id, the source and the stage change in one locked step, so take sees all three
      // together once it is past ReadingLibrary.
      stage_ = Stage::ReadingCatalogue;
    }
    changed_.notify_all();
    HeadStartRead read;
    CatalogReader reader;
    read.cached = load_catalog_cache_file(cache_path_in(data_folder, playlist->id), reader);
    read.cache_read = true;
    // The import runs only for a file playlist whose cache gave no catalogue.
    if (const auto* file = std::get_if<M3uFileSource>(&playlist->source); file && !read.cached) {
      Result<Catalog> imported = import_playlist_file(file->path);
      if (imported.ok()) read.imported = std::move(imported.value());
    }
    {
      std::lock_guard lock(mutex_);
      if (!refused_) read_ = std::move(read);  // else it goes with this thread
      stage_ = Stage::Done;
    }
    changed_.notify_all();
  } catch (...) {
    try {
      enter(Stage::Done);
    } catch (...) {
    }
  }
}

std::optional<HeadStartRead> PlaylistHeadStart::take(uint64_t playlist_id, const Source& source) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return stage_ != Stage::ReadingLibrary; });
  // Only the start's own load asks: what it does not take is not kept for anyone.
  const bool wanted = stage_ != Stage::NotStarted && playlist_id_ == playlist_id && source_ == source;
  if (!wanted) {
    refused_ = true;
    // Moved out under the lock but destroyed when the function returns, after the unlock below.
    std::optional<HeadStartRead> dropped = std::exchange(read_, std::nullopt);
    lock.unlock();  // a large catalogue is let go of outside the lock
    return std::nullopt;
  }
  // Waits through ReadingCatalogue, so the loader gets what was read instead of reading the same
  // file a second time.
  changed_.wait(lock, [this] { return stage_ == Stage::Done; });
  refused_ = true;
  return std::exchange(read_, std::nullopt);
}
