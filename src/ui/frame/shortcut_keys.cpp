/*
 * Off the player screen, reads the shortcut keys once per frame and applies them to the App,
 * unless any dialog record is set.
 */
#include "ui/frame/shortcut_keys.hpp"

#include "app/app.hpp"
#include "ui/widgets/input.hpp"

void handle_shortcut_keys(App& app) {
  if (app.dialogs.details || app.dialogs.form || app.dialogs.confirm_remove || app.dialogs.update_offer) return;  // the dialog has the keys
  const ShortcutKeys keys = read_shortcut_keys();
  if (keys.focus_search) app.navigation.focus_search = true;
  if (keys.refresh) app.refresh_playlist();
  // Escape only clears a search that is not empty. `walk_live_channels` is called every frame,
  // even when all three inputs are false.
  if (keys.escape && !app.navigation.search.empty()) app.navigation.search.clear();
  app.walk_live_channels(keys.up, keys.down, keys.enter);
}
