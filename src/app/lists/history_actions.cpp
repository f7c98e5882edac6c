// Removing entries from the recently-watched list: one entry, or the active playlist's whole history.
#include "app/app.hpp"
#include "app/lists/list_filter.hpp"

void App::remove_recent(size_t position) {
  if (position >= store.recent.size()) return;
  change_library([&](Store& library) {
    library.recent.erase(library.recent.begin() + static_cast<std::ptrdiff_t>(position));
  });
}

void App::clear_history() {
  change_library([](Store& library) { remove_saved_of_active(library.recent, library.active); });
  toast_str("History cleared", ToastKind::Info);
}
