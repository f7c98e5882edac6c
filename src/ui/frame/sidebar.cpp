#include "ui/frame/sidebar.hpp"

#include <imgui.h>

#include "app/app.hpp"
#include "ui/widgets/fonts.hpp"
#include "ui/widgets/theme.hpp"

namespace {

void nav_row(App& app, const char* label, Screen target) {
  const bool selected = app.screen == target;
  if (ImGui::Selectable(label, selected)) app.screen = target;
}

}  // namespace

void sidebar(App& app) {
  ImGui::PushFont(font(bold_family(), 18));
  ImGui::TextUnformatted("KALDORA");
  ImGui::PopFont();
  ImGui::Dummy(ImVec2(0, 18));
  nav_row(app, "\xF0\x9F\x8F\xA0  Home", Screen{Screen::Home});
  nav_row(app, "\xF0\x9F\x93\xBA  Live TV", Screen::browse(Kind::Live));
  nav_row(app, "\xF0\x9F\x8E\xAC  Movies", Screen::browse(Kind::Movie));
  nav_row(app, "\xF0\x9F\x8E\x9E  Series", Screen::browse(Kind::Series));
  nav_row(app, "\xE2\xAD\x90  Favorites", Screen{Screen::Favorites});
  nav_row(app, "\xF0\x9F\x95\x98  Recently watched", Screen{Screen::Recent});
  nav_row(app, "\xF0\x9F\x93\x82  Playlists", Screen{Screen::Playlists});
  nav_row(app, "\xE2\x9A\x99  Settings", Screen{Screen::Settings});
}
