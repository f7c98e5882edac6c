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
  if (!found) return;
  Playlist chosen = *found;
  stop_playback();
  if (!store.active || *store.active != id) {
    change_library([&](Store& library) { library.active = id; });
  }
  catalog.reset();
  generation += 1;
  top_rated.clear();
  list_states.clear();
  series_info.clear();
  movie_info.clear();
  guide.clear();
  dialogs.details.reset();
  load_error.reset();
  start_load(chosen, use_cache, false);
}

void App::refresh_playlist() {
  const Playlist* active = active_playlist();
  if (!active) return;
  Playlist chosen = *active;
  if (loading) return;
  load_error.reset();
  start_load(chosen, false, catalog != nullptr);
}

void App::start_load(const Playlist& playlist, bool use_cache, bool background) {
  auto progress = std::make_shared<Progress>(ctx.waker);
  progress->reset({"Subscription", "Live TV", "Movies", "Series"});
  loading = LoadingState{services.monotonic_now(), progress, background, 0};
  spawn_loader(playlist, use_cache, std::move(progress));
}
