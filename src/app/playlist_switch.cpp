// Making a playlist active, and loading the active one again.
#include <utility>

#include "app/app.hpp"

void App::stop_playback_for_switch() {
  std::optional<Screen> return_screen;
  const bool was_playing = now_playing.has_value();
  if (player && was_playing && services.player_command) services.player_command(*player, {"stop"});
  if (now_playing) return_screen = now_playing->return_screen;
  now_playing.reset();
  if (screen.is(Screen::Player)) screen = was_playing && return_screen ? *return_screen : Screen{Screen::Home};
  if (fullscreen) {
    fullscreen = false;
    if (ctx.viewport.set_fullscreen) ctx.viewport.set_fullscreen(false);
  }
  seek_drag.reset();
}

void App::switch_playlist(uint64_t id, bool use_cache) {
  const Playlist* found = nullptr;
  for (const Playlist& playlist : store.playlists)
    if (playlist.id == id) {
      found = &playlist;
      break;
    }
  if (!found) return;
  Playlist chosen = *found;
  stop_playback_for_switch();
  if (!store.active || *store.active != id) {
    store.active = id;
    save_store();
  }
  catalog.reset();
  generation += 1;
  top_rated.clear();
  list_states.clear();
  series_info.clear();
  movie_info.clear();
  guide.clear();
  details.reset();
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
