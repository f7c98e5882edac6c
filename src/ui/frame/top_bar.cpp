#include "ui/frame/top_bar.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>

#include "app/app.hpp"
#include "text/ascii_case.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/fonts.hpp"
#include "ui/widgets/input.hpp"
#include "ui/widgets/interaction.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/screen_title.hpp"
#include "ui/widgets/spinner.hpp"
#include "ui/widgets/text_field.hpp"
#include "ui/widgets/text_format.hpp"
#include "ui/widgets/theme.hpp"

namespace {

constexpr float kSearchWidth = 360;
constexpr float kIconButton = 32;
constexpr float kSpinner = 18;
constexpr float kGap = 6;

// Puts the cursor so that an item `size` high is centred on the row, its left edge at `x`.
void place(float x, float row_top, float row_height, float height) {
  ImGui::SetCursorScreenPos(ImVec2(x, row_top + (row_height - height) / 2));
}

// The tools, laid out from the right edge inwards.
void top_bar_tools(App& app, float left, float right, float row_top, float row_height) {
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  float x = right;

  const int64_t now = app.services.unix_now();
  const std::string clock = format_clock(now);
  ImFont* body = font(FontFamily::Proportional, 14);
  const ImVec2 clock_size = text_size(body, 14, clock);
  x -= clock_size.x;
  ImGui::GetWindowDrawList()->AddText(body, 14, ImVec2(x, row_top + (row_height - clock_size.y) / 2),
                                      palette::secondary_text, clock.c_str());
  x -= kGap + spacing;

  if (app.store.active) {
    if (app.catalogue.loading) {
      x -= kSpinner;
      place(x, row_top, row_height, kSpinner);
      spinner(kSpinner, palette::accent);
      hover_text("Updating playlist\xE2\x80\xA6");
    } else {
      x -= kIconButton;
      place(x, row_top, row_height, kIconButton);
      if (icon_button("\xF0\x9F\x94\x84", "Refresh playlist  (F5)")) app.refresh_playlist();
    }
    x -= spacing;
  }
  x -= kGap;  // also without a playlist: the search box keeps its distance from the clock

  if (!app.navigation.search.empty()) {
    x -= kIconButton;
    place(x, row_top, row_height, kIconButton);
    if (icon_button("\xE2\x9C\x96", "Clear search  (Esc)")) app.navigation.search.clear();
    x -= spacing;
  }

  // The search box: 360 px, 14 px text with 12 x 8 px inner margins.
  const float field_height = 14 + 2 * 8;
  x = std::max(left, x - kSearchWidth);
  place(x, row_top, row_height, field_height);
  if (app.navigation.focus_search) {
    ImGui::SetKeyboardFocusHere();
    app.navigation.focus_search = false;
  }
  ImGui::PushFont(font(FontFamily::Proportional, 14));
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(12, 8));
  ImGui::PushStyleColor(ImGuiCol_TextDisabled, palette::muted_text);
  ImGui::SetNextItemWidth(kSearchWidth);
  // Escape has cleared the search already (a shortcut, read before the bar). The field lets go of the
  // focus first, or the toolkit's cancel would put back the text it held when it took the focus.
  if (ImGui::GetActiveID() == ImGui::GetID("##search") && key_pressed(Key::Escape)) ImGui::ClearActiveID();
  const std::string hint = search_hint(app.navigation.screen);
  const bool changed = text_field("##search", app.navigation.search, hint.c_str());
  ImGui::PopStyleColor();
  ImGui::PopStyleVar();
  ImGui::PopFont();
  // What is typed on Playlists or Settings shows up as search results on Home.
  if (changed && (app.navigation.screen.is(Screen::Playlists) || app.navigation.screen.is(Screen::Settings))) app.navigation.screen = Screen{Screen::Home};
}

}  // namespace

std::string search_hint(const Screen& screen) {
  std::string hint;
  switch (screen.tag) {
    case Screen::Browse: hint = "\xF0\x9F\x94\x8D  Search " + ascii_lowercase(kind_title(screen.kind)); break;
    case Screen::Favorites: hint = "\xF0\x9F\x94\x8D  Search favorites"; break;
    case Screen::Recent: hint = "\xF0\x9F\x94\x8D  Search history"; break;
    default: hint = "\xF0\x9F\x94\x8D  Search channels, movies and series"; break;
  }
  return hint + "      Ctrl+F";
}

void top_bar(App& app) {
  const ImVec2 min = ImGui::GetWindowPos();
  const ImVec2 max(min.x + ImGui::GetWindowWidth(), min.y + ImGui::GetWindowHeight());
  const float row_height = max.y - min.y;

  // The title, centred on the row.
  const std::string title = screen_title(app.navigation.screen);
  ImFont* bold = font(FontFamily::Bold, 22);
  const ImVec2 title_size = text_size(bold, 22, title);
  ImGui::GetWindowDrawList()->AddText(bold, 22, ImVec2(min.x, min.y + (row_height - title_size.y) / 2),
                                      palette::text, title.c_str());

  top_bar_tools(app, min.x + title_size.x + ImGui::GetStyle().ItemSpacing.x, max.x, min.y, row_height);

  // The line under the bar, 11 px below the content area (outside this body's own clip rectangle).
  ImGuiWindow* panel = ImGui::GetCurrentWindow()->ParentWindow;
  ImDrawList& painter = panel != nullptr ? *panel->DrawList : *ImGui::GetWindowDrawList();
  painter.PushClipRectFullScreen();
  painter.AddRectFilled(ImVec2(min.x, max.y + 11), ImVec2(max.x, max.y + 12), palette::stroke);
  painter.PopClipRect();
}
