// Making a playlist active, and loading the active one again.
#include <utility>

#include "app/app.hpp"

void App::switch_playlist(uint64_t id, bool use_cache) {
  const Playlist* found = nullptr;
  for (const Playlist& playlist : store.playlists)
    if (playlist.id == id) {
      found = &playlist;
      break;
    }
  // An unknown id does nothing and leaves playback running.
  if (!found) return;
  // Copied so that start_load gets a value, not a pointer into store.playlists while the library
  // is changed.
  Playlist chosen = *found;
  stop_playback();
  // The library is written only when the active id really changes.
  if (!store.active || *store.active != id) {
    change_library([&](Store& library) { library.active = id; });
  }
  catalogue.clear();
  dialogs.details.reset();
  start_load(chosen, use_cache, false);
}

void App::refresh_playlist() {
  const Playlist* active = active_playlist();
  if (!active) return;
  Playlist chosen = *active;
  // A load already running wins and this request is dropped.
  if (catalogue.loading) return;
  catalogue.load_error.reset();
  // Never uses the cache; it passes background as true when a catalog is already loaded.
  start_load(chosen, false, catalogue.catalog != nullptr);
}

void App::start_load(const Playlist& playlist, bool use_cache, bool background) {
  auto progress = std::make_shared<Progress>(ctx.waker);
  progress->reset({"Subscription", "Live TV", "Movies", "Series"});
  catalogue.loading = LoadingState{services.monotonic_now(), progress, background, 0};
  spawn_loader(playlist, use_cache, std::move(progress));
}
