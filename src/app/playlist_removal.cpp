// Removing a playlist after its removal was confirmed.
#include <string>

#include "app/app.hpp"

namespace {

std::string playlist_name(const App& app, uint64_t id) {
  for (const Playlist& playlist : app.store.playlists) {
    if (playlist.id == id) return playlist.name;
  }
  return {};
}

}  // namespace

void App::remove_playlist(uint64_t playlist_id) {
  dialogs.confirm_remove.reset();
  const std::string name = playlist_name(*this, playlist_id);
  const bool was_active = store.active == playlist_id;
  if (was_active) stop_playback();
  load_registry->playlist_removed(playlist_id);  // a load still running must not bring its cache back
  change_library([&](Store& library) { library.delete_playlist(playlist_id); });
  if (was_active) {
    catalogue.clear();
    if (store.active) switch_playlist(*store.active, true);
  }
  toast_naming("Removed ", name, "", ToastKind::Info);
}
