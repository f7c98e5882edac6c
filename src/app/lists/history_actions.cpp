// Removing entries from the recently-watched list: one entry, or the active playlist's whole history.
#include "app/app.hpp"
#include "app/lists/list_filter.hpp"

void App::remove_recent(size_t position) {
  if (position >= store.recent.size()) return;
  store.recent.erase(store.recent.begin() + static_cast<std::ptrdiff_t>(position));
  save_store();
}

void App::clear_history() {
  remove_saved_of_active(store.recent, store.active);
  save_store();
  toast_str("History cleared", ToastKind::Info);
}
