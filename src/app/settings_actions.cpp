// What the Settings screen changes: the stored settings, the watch history and the saved catalogues.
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
