// What the Settings screen changes: the stored settings, the watch history, the saved catalogues and
// the players found on this computer.
#include "app/app.hpp"
#include "store/catalog_cache.hpp"

void App::change_settings(const Settings& changed) {
  change_library([&](Store& library) { library.settings = changed; });
  recheck_player();  // the same program path may now name a program that can start
}

void App::clear_watch_history() {
  change_library([](Store& library) { library.recent.clear(); });
  toast_str("Watch history cleared", ToastKind::Info);
}

void App::clear_saved_playlist_data() {
  clear_catalog_cache();
  toast_str("Saved playlist data cleared", ToastKind::Info);
}

void App::look_for_players() {
  playback.found_players = services.find_players();
  recheck_player();
  toast_str("Player list updated", ToastKind::Info);
}
