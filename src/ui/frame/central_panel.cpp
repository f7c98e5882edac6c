/*
 * Two switches on the same screen tag split the work. The first handles screens that need no
 * playlists, and the second handles screens that need only the stored lists. Anything that falls
 * through both is drawn from the catalogue, or from its status when no catalogue is held.
 */
#include "ui/frame/central_panel.hpp"

#include <imgui.h>

#include <string>

#include "app/app.hpp"
#include "text/white_space.hpp"
#include "ui/screens/catalog.hpp"
#include "ui/screens/catalog_status.hpp"
#include "ui/screens/home.hpp"
#include "ui/screens/playlist_manager.hpp"
#include "ui/screens/saved_lists.hpp"
#include "ui/screens/search_results.hpp"
#include "ui/screens/settings.hpp"
#include "ui/screens/welcome.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/panels.hpp"

namespace {

// A vertical scroll area that fills the panel.
void filling_scroll_area(const char* id, const std::function<void()>& body) {
  ScrollSettings settings;
  settings.id = id;
  show_scroll_area(settings, body);
}

void catalog_screens(App& app, const Catalog& shown) {
  // Browse always goes to `catalog_screen`. Otherwise, search text that is not blank beats Home,
  // so a search of only spaces still shows Home.
  if (app.navigation.screen.is(Screen::Browse)) {
    catalog_screen(app, shown, app.navigation.screen.kind);
  } else if (!trim_white_space(app.navigation.search).empty()) {
    search_results(app, shown);
  } else {
    home_screen(app, shown);
  }
}

}  // namespace

void central_panel(App& app) {
  add_space(12);
  switch (app.navigation.screen.tag) {
    case Screen::Playlists: playlist_manager_screen(app); return;
    case Screen::Settings: filling_scroll_area("##settings", [&] { settings_screen(app); }); return;
    // Returns without drawing anything, not even the welcome screen when no playlists exist.
    case Screen::Player: return;  // the player screen has a layout of its own
    default: break;
  }
  if (app.store.playlists.empty()) {
    filling_scroll_area("##welcome", [&] { welcome_screen(app); });
    return;
  }
  switch (app.navigation.screen.tag) {
    case Screen::Favorites: favorites_screen(app); return;
    case Screen::Recent: history_screen(app); return;
    default: break;
  }
  // Held for the frame, so a catalogue that a finishing load replaces stays valid while it is drawn.
  const CatalogHandle shown = app.catalogue.catalog;
  // A null handle means there is no catalogue yet. The status view is then shown with the active
  // playlist's name, or an empty name when no playlist is active.
  if (shown) {
    catalog_screens(app, *shown);
    return;
  }
  const Playlist* active = app.active_playlist();
  catalog_status_view(app, active != nullptr ? active->name : std::string());
}
