#include "ui/frame/central_panel.hpp"

#include <imgui.h>

#include <string>

#include "app/app.hpp"
#include "provider/white_space.hpp"
#include "ui/screens/catalog.hpp"
#include "ui/screens/catalog_status.hpp"
#include "ui/screens/home.hpp"
#include "ui/screens/playlist_manager.hpp"
#include "ui/screens/saved_lists.hpp"
#include "ui/screens/search_results.hpp"
#include "ui/screens/settings.hpp"
#include "ui/screens/welcome.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/panels.hpp"

namespace {

void screen_body(App& app) {
  switch (app.screen.tag) {
    case Screen::Home:
      if (const CatalogHandle shown = app.catalog; shown && !trim_white_space(app.search).empty()) {
        search_results(app, *shown);  // held for the frame: a finishing load may replace it
      } else {
        home_screen(app);
      }
      break;
    case Screen::Browse: catalog_screen(app); break;
    case Screen::Favorites: favorites_screen(app); break;
    case Screen::Recent: history_screen(app); break;
    case Screen::Playlists: playlist_manager_screen(app); break;
    case Screen::Settings: settings_screen(app); break;
    case Screen::Player: break;  // the player has a layout of its own
  }
}

bool needs_catalogue(const Screen& screen) { return screen.tag == Screen::Home || screen.tag == Screen::Browse; }

}  // namespace

void central_panel(App& app) {
  ImGui::PushStyleColor(ImGuiCol_Text, palette::muted_text);
  const bool own_screen = app.screen.tag == Screen::Playlists || app.screen.tag == Screen::Settings;
  if (!own_screen && app.store.playlists.empty()) {
    ScrollSettings scroll;
    scroll.id = "##welcome";
    show_scroll_area(scroll, [&] { welcome_screen(app); });
  } else if (needs_catalogue(app.screen) && !app.catalog) {
    const Playlist* active = app.active_playlist();
    catalog_status_view(app, active != nullptr ? active->name : std::string());
  } else {
    screen_body(app);
  }
  ImGui::PopStyleColor();
}
