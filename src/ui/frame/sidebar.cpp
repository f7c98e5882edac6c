#include "ui/frame/sidebar.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <string>

#include "app/app.hpp"
#include "app/player/player_status.hpp"
#include "platform/build_config.hpp"
#include "text/count_text.hpp"
#include "ui/screens/playlist_manager.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/fonts.hpp"
#include "ui/widgets/gradient.hpp"
#include "ui/widgets/interaction.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/panels.hpp"
#include "ui/widgets/text_format.hpp"
#include "ui/widgets/text_galley.hpp"
#include "ui/widgets/theme.hpp"

namespace {

constexpr const char* kChooserPopup = "##playlist-menu";
constexpr float kRowHeight = 38;
constexpr float kChooserHeight = 58;

void sidebar_brand(App& app) {
  ImDrawList& painter = *ImGui::GetWindowDrawList();
  const Response tile = click_area(ImGui::GetID("brand"), ImVec2(38, 38));
  if (app.brand.icon) {
    painter.AddImage(app.brand.icon->imgui_id(), tile.min, tile.max);
  } else {
    paint_gradient_rect(painter, tile.min, tile.max, 9, palette::button, palette::magenta);
  }
  hover_text(build_config::web_site());
  if (tile.clicked) app.open_link(std::string(build_config::web_site()));

  // The name block beside the tile, centred on it.
  const float name_height = 18 + 10.5f;
  const ImVec2 at(tile.max.x + 4 + ImGui::GetStyle().ItemSpacing.x, tile.min.y + (38 - name_height) / 2);
  ImFont* bold_18 = font(FontFamily::Bold, 18);
  float x = at.x;
  for (const char c : std::string_view("KALDORA")) {
    painter.AddText(bold_18, 18, ImVec2(x, at.y), palette::text, &c, &c + 1);
    x += bold_18->CalcTextSizeA(18, FLT_MAX, 0.0f, &c, &c + 1).x + 0.5f;  // 0.5 px letter spacing
  }
  painter.AddText(font(FontFamily::Bold, 10.5f), 10.5f, ImVec2(at.x, at.y + 18), palette::accent, "V I E W");
}

constexpr TextStyle kCaptionStyle{11, palette::muted_text, FontFamily::Bold};
constexpr float kCaptionMargin = 2;

void sidebar_caption(std::string_view text) {
  add_space(kCaptionMargin);
  label(text, kCaptionStyle);
  add_space(kCaptionMargin);
}

std::optional<std::string> count_text(uint64_t count) {
  if (count == 0) return std::nullopt;
  return format_count(count);
}

void nav_row(App& app, std::string_view glyph, std::string_view text, Screen target,
             std::optional<std::string> count) {
  if (sidebar_nav_item(glyph, text, app.navigation.screen == target,
                       count ? std::optional<std::string_view>(*count) : std::nullopt))
    app.navigation.screen = target;
}

std::string chooser_second_line(const App& app, const Playlist* active) {
  if (app.catalogue.loading) return chooser_loading_text(app.catalogue.loading->background, app.catalogue.loading->started,
                                               app.services.monotonic_now());
  if (app.catalogue.catalog) {
    const Catalog& c = *app.catalogue.catalog;
    const uint64_t total = c.live.items.size() + c.movies.items.size() + c.series.items.size();
    return format_count(total) + " items \xC2\xB7 " + time_ago(c.fetched_at, app.services.unix_now());
  }
  if (app.catalogue.load_error) return "Couldn't load";
  if (active == nullptr) return "";
  return source_kind_word(active->source);
}

void paint_chevron(ImDrawList& painter, ImVec2 min, ImVec2 max) {
  const float middle = (min.y + max.y) / 2;
  const ImVec2 points[] = {ImVec2(max.x - 22, middle - 2), ImVec2(max.x - 18, middle + 2),
                           ImVec2(max.x - 14, middle - 2)};
  painter.AddPolyline(points, 3, palette::secondary_text, ImDrawFlags_None, 1.5f);
}

// The chooser's popup: switch, add or manage. Returns nothing; acts through the App after it closes.
void playlist_menu(App& app) {
  std::optional<uint64_t> chosen;
  bool add = false;
  bool manage = false;
  const float min_width = ImGui::GetContentRegionAvail().x;
  label("SWITCH PLAYLIST", TextStyle{11, palette::muted_text});
  for (size_t i = 0; i < app.store.playlists.size(); ++i) {
    const Playlist& playlist = app.store.playlists[i];
    const bool is_active = app.store.active == playlist.id;
    ButtonLook look;
    look.text_colour = is_active ? palette::text : palette::icon;
    if (is_active) look.fill = palette::selection_fill;
    look.min_size = ImVec2(min_width, 30);
    // A name wider than the entry ends with "…" inside it, before the three blanks.
    const float blanks = text_size(look.family, look.font_size, "   ").x;
    const float room = min_width - 2 * look.padding.x - blanks;
    const auto name = text_galley(playlist.name, look.font_size, look.text_colour, room, 1);
    ImGui::PushID(static_cast<int>(i));
    if (styled_button(name->rows.empty() ? "   " : name->rows.front() + "   ", look)) chosen = playlist.id;
    ImGui::PopID();
  }
  add_space(6 - ImGui::GetStyle().ItemSpacing.y / 2);
  ImGui::Separator();
  add_space(6 - ImGui::GetStyle().ItemSpacing.y / 2);
  ButtonLook frameless;
  frameless.text_colour = palette::icon;
  frameless.fill = IM_COL32(0, 0, 0, 0);
  frameless.min_size = ImVec2(min_width, 0);
  if (styled_button("\xE2\x9E\x95  Add playlist", frameless)) add = true;
  if (styled_button("\xF0\x9F\x93\x82  Manage playlists", frameless)) manage = true;
  // Any click inside closes the popup, as one outside does.
  const bool clicked_inside = ImGui::IsWindowHovered() && ImGui::IsMouseReleased(ImGuiMouseButton_Left);
  if (chosen || add || manage || clicked_inside) ImGui::CloseCurrentPopup();

  if (chosen && app.store.active != chosen) app.switch_playlist(*chosen, true);
  if (add) app.dialogs.form = new_playlist_form();
  if (manage) app.navigation.screen = Screen{Screen::Playlists};
}

void playlist_chooser(App& app) {
  const Playlist* active = app.active_playlist();
  const float width = ImGui::GetContentRegionAvail().x;
  const ImGuiID id = ImGui::GetID("playlist-chooser");
  const ImGuiID popup_id = ImGui::GetID(kChooserPopup);
  const bool popup_open = ImGui::IsPopupOpen(popup_id, ImGuiPopupFlags_None);
  ImGuiStorage& memory = *ImGui::GetStateStorage();
  const ImGuiID closing_click = ImGui::GetID("chooser-closing-click");

  const Response block = click_area(id, ImVec2(width, kChooserHeight));
  // A press on the block while the popup is open closes the popup (ImGui closes it on any outside
  // press); the release that follows must not open it again.
  if (block.hovered && popup_open && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) memory.SetBool(closing_click, true);
  ImDrawList& painter = *ImGui::GetWindowDrawList();
  const ImU32 fill = block.hovered || popup_open ? palette::raised_fill : palette::window_fill;
  painter.AddRectFilled(block.min, block.max, fill, 12);
  painter.AddRect(block.min, block.max, palette::stroke, 12, 0, 1);

  text_galley(active != nullptr ? std::string_view(active->name) : std::string_view("Choose a playlist"), 14, palette::text, width - 44, 1)
      ->paint(painter, ImVec2(block.min.x + 12, block.min.y + 10));
  const std::string second = chooser_second_line(app, active);
  const ImU32 second_colour = !app.catalogue.catalog && app.catalogue.load_error ? palette::danger : palette::secondary_text;
  if (!second.empty())
    text_galley(second, 12, second_colour, width - 44, 1)->paint(painter, ImVec2(block.min.x + 12, block.min.y + 32));
  paint_chevron(painter, block.min, block.max);

  if (block.clicked) {
    if (memory.GetBool(closing_click)) {
      memory.SetBool(closing_click, false);
    } else if (!popup_open) {
      ImGui::OpenPopup(popup_id);
    }
  }
  if (!ImGui::IsMouseDown(ImGuiMouseButton_Left) && !block.clicked) memory.SetBool(closing_click, false);

  // As wide as the block, whatever the names; its entries are the block's width minus 10.
  ImGui::SetNextWindowPos(ImVec2(block.min.x, block.max.y));
  ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0), ImVec2(width, FLT_MAX));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(5, ImGui::GetStyle().WindowPadding.y));
  const bool open = ImGui::BeginPopupEx(popup_id, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar |
                                                      ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove);
  ImGui::PopStyleVar();
  if (open) {
    playlist_menu(app);
    ImGui::EndPopup();
  }
}

// The footer from the top down: its rows, a gap, the player status line. Its height is taken from
// these values, so what is kept free above the window's bottom is what is drawn.
struct FooterRow {
  const char* glyph;
  const char* label;
  Screen screen;
  bool counts_playlists;
};
constexpr std::array<FooterRow, 2> kFooterRows = {{
    {"\xF0\x9F\x93\x82", "Playlists", Screen{Screen::Playlists}, true},
    {"\xE2\x9A\x99", "Settings", Screen{Screen::Settings}, false},
}};
constexpr float kFooterGap = 6;
constexpr float kStatusLineHeight = 16;
constexpr float kStatusDotCell = 10;

void player_status_line(const ShownPlayerStatus& shown) {
  const bool ready = shown.status.ready;
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  const ImVec2 cell = window->DC.CursorPos;
  ImGui::Dummy(ImVec2(kStatusDotCell, kStatusLineHeight));
  window->DrawList->AddCircleFilled(ImVec2(cell.x + kStatusDotCell / 2, cell.y + kStatusLineHeight / 2), 3.5f,
                                    ready ? palette::success : palette::warning);
  ImGui::SameLine();
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + 2);
  label(shown.line, TextStyle{12, palette::muted_text});
}

float sidebar_footer_height() {
  // Each row is an item followed by the item spacing; the gap is bare space; the status line ends it.
  const float spacing = ImGui::GetStyle().ItemSpacing.y;
  return static_cast<float>(kFooterRows.size()) * (kRowHeight + spacing) + kFooterGap + kStatusLineHeight;
}

void sidebar_footer(App& app) {
  const float bottom = ImGui::GetWindowPos().y + ImGui::GetWindowContentRegionMax().y;
  ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, bottom - sidebar_footer_height()));
  for (const FooterRow& row : kFooterRows) {
    nav_row(app, row.glyph, row.label, row.screen,
            row.counts_playlists ? count_text(app.store.playlists.size()) : std::nullopt);
  }
  add_space(kFooterGap);
  player_status_line(app.player_status_shown());
}

}  // namespace

std::string chooser_loading_text(bool background, double started, double now) {
  if (background) return "Updating\xE2\x80\xA6";
  const double seconds = now > started ? std::floor(now - started) : 0.0;
  return "Loading\xE2\x80\xA6 " + std::to_string(static_cast<uint64_t>(std::min(seconds, 1e15))) + "s";
}

bool sidebar_nav_item(std::string_view glyph, std::string_view text, bool selected,
                      std::optional<std::string_view> count) {
  ImGui::PushID(text.data(), text.data() + text.size());
  const Response row = click_area(ImGui::GetID("row"), ImVec2(ImGui::GetContentRegionAvail().x, kRowHeight));
  ImGui::PopID();
  ImDrawList& painter = *ImGui::GetWindowDrawList();
  ImU32 colour = palette::secondary_text;
  if (selected) {
    painter.AddRectFilled(row.min, row.max, palette::highlight_fill, 9);
    painter.AddRectFilled(ImVec2(row.min.x, row.min.y + 10), ImVec2(row.min.x + 3, row.min.y + 28), palette::button, 2);
    colour = palette::text;
  } else if (row.hovered) {
    painter.AddRectFilled(row.min, row.max, palette::window_fill, 9);
    colour = palette::icon;
  }
  const float middle = (row.min.y + row.max.y) / 2;
  ImFont* regular_15 = font(FontFamily::Proportional, 15);
  painter.AddText(regular_15, 15, ImVec2(row.min.x + 14, middle - text_size(FontFamily::Proportional, 15, glyph).y / 2),
                  colour, glyph.data(), glyph.data() + glyph.size());
  painter.AddText(font(FontFamily::Proportional, 14.5f), 14.5f,
                  ImVec2(row.min.x + 42, middle - text_size(FontFamily::Proportional, 14.5f, text).y / 2), colour,
                  text.data(), text.data() + text.size());
  if (count) {
    const ImVec2 size = text_size(FontFamily::Proportional, 12, *count);
    painter.AddText(font(FontFamily::Proportional, 12), 12, ImVec2(row.max.x - 12 - size.x, middle - size.y / 2),
                    palette::muted_text, count->data(), count->data() + count->size());
  }
  return row.clicked;
}

namespace {

constexpr const char* kAddSubscription = "\xE2\x9E\x95  Add your subscription";

// The gaps between the parts above the footer: after the brand, after the chooser, before LIBRARY,
// and between the caption and navigation rows (the theme's item spacing at full size).
struct SidebarGaps {
  float brand;
  float chooser;
  float library;
  float rows;
};
constexpr int kNavRows = 6;
constexpr int kCaptions = 2;

// The height of the parts above the footer laid out with `gaps`, beneath a chooser `chooser` px high.
// The brand and the chooser are followed by the theme's item spacing, the captions and the rows by
// `gaps.rows`, all but the last row.
float sidebar_rows_height(const SidebarGaps& gaps, float chooser, float spacing) {
  const float caption = 2 * kCaptionMargin + text_size(kCaptionStyle.family, kCaptionStyle.size, "BROWSE").y;
  return 38 + chooser + 2 * spacing + gaps.brand + gaps.chooser + gaps.library + kCaptions * caption +
         kNavRows * kRowHeight + (kCaptions + kNavRows - 1) * gaps.rows;
}

// In a column too low for every row at the full gaps (the window's smallest size), all gaps shrink by
// one factor, to whole pixels, so that the last row shows without scrolling.
SidebarGaps sidebar_gaps(float room, float chooser) {
  const float spacing = ImGui::GetStyle().ItemSpacing.y;
  SidebarGaps gaps{18, 16, 14, spacing};
  const float full = sidebar_rows_height(gaps, chooser, spacing);
  if (full <= room) return gaps;
  const float flexible = gaps.brand + gaps.chooser + gaps.library + (kCaptions + kNavRows - 1) * gaps.rows;
  const float factor = std::max(0.0f, 1 - (full - room) / flexible);
  for (float* gap : {&gaps.brand, &gaps.chooser, &gaps.library, &gaps.rows}) *gap = std::floor(*gap * factor);
  return gaps;
}

// Brand, chooser and the BROWSE and LIBRARY rows: everything above the footer.
void sidebar_rows(App& app, const SidebarGaps& gaps) {
  sidebar_brand(app);
  add_space(gaps.brand);
  if (!app.store.playlists.empty()) {
    playlist_chooser(app);
  } else if (primary_button(kAddSubscription)) {
    app.dialogs.form = new_playlist_form();
  }
  add_space(gaps.chooser);

  const Catalog* catalog = app.catalogue.catalog.get();
  auto section_count = [&](const Section Catalog::*section) {
    return catalog != nullptr ? count_text((catalog->*section).items.size()) : std::nullopt;
  };
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, gaps.rows));
  sidebar_caption("BROWSE");
  nav_row(app, "\xF0\x9F\x8F\xA0", "Home", Screen{Screen::Home}, std::nullopt);
  nav_row(app, "\xF0\x9F\x93\xBA", "Live TV", Screen::browse(Kind::Live), section_count(&Catalog::live));
  nav_row(app, "\xF0\x9F\x8E\xAC", "Movies", Screen::browse(Kind::Movie), section_count(&Catalog::movies));
  nav_row(app, "\xF0\x9F\x8E\x9E", "Series", Screen::browse(Kind::Series), section_count(&Catalog::series));
  add_space(gaps.library);

  sidebar_caption("LIBRARY");
  uint64_t favourites = 0;
  if (app.store.active)
    favourites = static_cast<uint64_t>(std::count_if(app.store.favorites.begin(), app.store.favorites.end(),
                                                     [&](const Saved& s) { return s.playlist == *app.store.active; }));
  nav_row(app, "\xE2\xAD\x90", "Favorites", Screen{Screen::Favorites}, count_text(favourites));
  nav_row(app, "\xF0\x9F\x95\x98", "Recently watched", Screen{Screen::Recent}, std::nullopt);
  ImGui::PopStyleVar();
}

}  // namespace

void sidebar(App& app) {
  // The footer keeps the bottom of the column; in a window too low for everything, the rows above it
  // scroll instead of pushing it out of the window.
  ScrollSettings rows;
  rows.id = "##sidebar-rows";
  rows.size = ImVec2(0, std::max(1.0f, ImGui::GetContentRegionAvail().y - sidebar_footer_height() -
                                           ImGui::GetStyle().ItemSpacing.y));
  const float chooser = app.store.playlists.empty() ? styled_button_size(kAddSubscription, primary_button_look()).y
                                                    : kChooserHeight;
  const SidebarGaps gaps = sidebar_gaps(rows.size.y, chooser);
  show_scroll_area(rows, [&] { sidebar_rows(app, gaps); });
  sidebar_footer(app);
}
