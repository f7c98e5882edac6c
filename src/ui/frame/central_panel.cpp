#include "ui/frame/central_panel.hpp"

#include <imgui.h>

#include "app/app.hpp"
#include "provider/white_space.hpp"
#include "ui/screens/catalog.hpp"
#include "ui/screens/catalog_status.hpp"
#include "ui/screens/home.hpp"
#include "ui/screens/playlist_manager.hpp"
#include "ui/screens/saved_lists.hpp"
#include "ui/screens/search_results.hpp"
#include "ui/screens/settings.hpp"
#include "ui/widgets/palette.hpp"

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

}  // namespace

void central_panel(App& app) {
  ImGui::PushStyleColor(ImGuiCol_Text, palette::muted_text);
  if (app.screen.is(Screen::Favorites) || app.screen.is(Screen::Recent)) {
    screen_body(app);  // drawn from the stored lists, also while a catalogue loads
  } else if (app.loading || app.load_error) {
    catalog_status(app);
  } else if (app.catalog) {
    screen_body(app);
  }
  ImGui::PopStyleColor();
}
