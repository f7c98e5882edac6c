/*
 * Draws the three window bodies from the App's state. The sidebar's rows read and write
 * `app.screen`, the top bar shows that screen's title and edits `app.search` in place, and the
 * central panel reports the load state or the screen's title. The top bar also uses up
 * `app.focus_search`, giving the field keyboard focus for one frame and then clearing the flag.
 */
#include "ui/frame_bodies.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include "app/app.hpp"
#include "ui/fonts.hpp"
#include "ui/palette.hpp"
#include "ui/screen_title.hpp"
#include "ui/theme.hpp"

namespace {

// A row shows as selected while `app.screen` equals `target`, and a click makes `target` the
// current screen.
void nav_row(App& app, const char* label, Screen target) {
  const bool selected = app.screen == target;
  if (ImGui::Selectable(label, selected)) app.screen = target;
}

// Resize callback for the search field. When the toolkit asks for a bigger buffer, the string is
// resized to the new text length and the toolkit is handed the string's new storage.
int search_callback(ImGuiInputTextCallbackData* data) {
  auto* text = static_cast<std::string*>(data->UserData);
  if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
    text->resize(static_cast<size_t>(data->BufTextLen));
    data->Buf = text->data();
  }
  return 0;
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

void top_bar(App& app) {
  ImGui::PushFont(font(bold_family(), kHeadingSize));
  ImGui::PushStyleColor(ImGuiCol_Text, palette::text);
  ImGui::TextUnformatted(screen_title(app.screen).c_str());
  ImGui::PopStyleColor();
  ImGui::PopFont();
  ImGui::SameLine(ImGui::GetContentRegionMax().x - 300);
  if (app.focus_search) {
    ImGui::SetKeyboardFocusHere();
    app.focus_search = false;
  }
  ImGui::SetNextItemWidth(300);
  // At least 64 characters are reserved, and the field may use the whole capacity, with one more
  // byte for the terminator.
  app.search.reserve(64);
  ImGui::InputTextWithHint("##search", "Search", app.search.data(), app.search.capacity() + 1,
                           ImGuiInputTextFlags_CallbackResize, search_callback, &app.search);
}

void central_panel(App& app) {
  ImGui::PushStyleColor(ImGuiCol_Text, palette::muted_text);
  // Loading takes precedence over an error, and an error over the catalogue. With none of the
  // three, the panel stays empty.
  if (app.loading) {
    ImGui::TextUnformatted("Loading\xE2\x80\xA6");
  } else if (app.load_error) {
    ImGui::TextUnformatted(app.load_error->c_str());
  } else if (app.catalog) {
    const std::string text = screen_title(app.screen);
    ImGui::TextUnformatted(text.c_str());
  }
  ImGui::PopStyleColor();
}
