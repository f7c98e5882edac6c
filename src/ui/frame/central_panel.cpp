#include "ui/frame/central_panel.hpp"

#include <imgui.h>

#include "app/app.hpp"
#include "ui/screens/catalog.hpp"
#include "ui/screens/catalog_status.hpp"
#include "ui/screens/home.hpp"
#include "ui/screens/playlist_manager.hpp"
#include "ui/screens/saved_lists.hpp"
#include "ui/screens/settings.hpp"
#include "ui/widgets/palette.hpp"

namespace {

void screen_body(App& app) {
  switch (app.screen.tag) {
    case Screen::Home: home_screen(app); break;
    case Screen::Browse: catalog_screen(app); break;
    case Screen::Favorites:
    case Screen::Recent: saved_lists_screen(app); break;
    case Screen::Playlists: playlist_manager_screen(app); break;
    case Screen::Settings: settings_screen(app); break;
    case Screen::Player: break;  // the player has a layout of its own
  }
}

}  // namespace

void central_panel(App& app) {
  ImGui::PushStyleColor(ImGuiCol_Text, palette::muted_text);
  if (app.loading || app.load_error) {
    catalog_status(app);
  } else if (app.catalog) {
    screen_body(app);
  }
  ImGui::PopStyleColor();
}
