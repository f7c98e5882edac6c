/*
 * Draws the playlist manager: a header with the add button, then one framed card per stored
 * playlist inside a scroll area. Each card is a kind tile, a text column and a button row. The
 * button row's width is measured first, so the text column can be cut to end where the buttons
 * begin. source_label, source_kind_word and playlist_facts build the card's text lines. Clicks
 * only set App dialog state or call App methods. The playlists are read through a shared pointer
 * held for the frame, so a button may change the store while the cards are still being drawn.
 */
#include "ui/screens/playlist_manager.hpp"

#include <imgui.h>

#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/app.hpp"
#include "text/count_text.hpp"
#include "text/url_host.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/card_frame.hpp"
#include "ui/widgets/empty_state.hpp"
#include "ui/widgets/interaction.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/panels.hpp"
#include "ui/widgets/row_layout.hpp"
#include "ui/widgets/text_format.hpp"

// Visits the variant by type. A provider login gives "user @ host", a link gives only its host,
// and any other alternative gives its path. Both hosts pass through url_host with kShownHost.
std::string source_label(const Source& source) {
  return std::visit(
      [](const auto& s) -> std::string {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, XtreamSource>) {
          return s.username + " @ " + url_host(s.server, kShownHost);
        } else if constexpr (std::is_same_v<S, M3uUrlSource>) {
          return url_host(s.url, kShownHost);
        } else {
          return s.path;
        }
      },
      source);
}

// Goes by the variant's alternative position, not its type. Index 0 reads as Xtream Codes and 1 as
// an M3U link, and any other index reads as a file, so reordering Source's alternatives changes
// these words.
std::string source_kind_word(const Source& source) {
  switch (source.index()) {
    case 0: return "Xtream Codes";
    case 1: return "M3U link";
    default: return "M3U file";
  }
}

// Collects up to four parts in order: counts, age, expiry and connections. Each part is present
// only when its data is. Only a non-null catalog gives counts and age.
std::string playlist_facts(const Playlist& playlist, const Catalog* catalog, int64_t now,
                           const std::string& expiry_date) {
  std::vector<std::string> parts;
  if (catalog) {
    // Inside the counts part, the three counts are joined by a single-spaced separator, narrower
    // than the double-spaced one placed between parts.
    parts.push_back(format_count(catalog->live.items.size()) + " channels \xC2\xB7 " +
                    format_count(catalog->movies.items.size()) + " movies \xC2\xB7 " +
                    format_count(catalog->series.items.size()) + " series");
    parts.push_back("updated " + time_ago(catalog->fetched_at, now));
  }
  // Expiry needs an account, an expiry stamp and a non-empty date string. A stamp that the caller
  // could not turn into a local date is dropped.
  if (playlist.account && playlist.account->expires && !expiry_date.empty()) {
    parts.push_back("expires " + expiry_date);
  }
  if (playlist.account && !playlist.account->max_connections.empty()) {
    const Account& account = *playlist.account;
    // An empty active count reads as "0". For example, max "2" and active "" give "0 of 2
    // connections in use".
    const std::string in_use = account.active_connections.empty() ? "0" : account.active_connections;
    parts.push_back(in_use + " of " + account.max_connections + " connections in use");
  }
  std::string line;
  for (const std::string& part : parts) {
    // A separator goes only before the second and later parts, so there is no leading separator.
    // No parts gives the empty string, which the card then skips.
    if (!line.empty()) line += "  \xC2\xB7  ";
    line += part;
  }
  return line;
}

namespace {

// Side of the square kind tile; it is also the card row's minimum height when the text column is
// shorter.
constexpr float kTileSize = 46;
constexpr ImU32 kTransparent = IM_COL32(0, 0, 0, 0);

// The top Y is recorded so that the button, placed on the same line, starts level with the label's
// top rather than below it.
void playlists_header(App& app) {
  const float top = ImGui::GetCursorPosY();
  label("Your TV services. The active playlist is what you browse.", TextStyle{kBodySize, palette::secondary_text});
  const char* add = "\xE2\x9E\x95  Add playlist";
  ImGui::SameLine();
  ImGui::SetCursorPosY(top);
  // The width is measured with the same primary look the button is drawn with, so the right
  // alignment is exact.
  align_right(button_width(add, primary_button_look()));
  // Only opens an empty form; nothing is stored until that form is submitted elsewhere.
  if (primary_button(add)) app.dialogs.form = new_playlist_form();
}

void kind_tile(const Playlist& playlist, bool active) {
  const ImVec2 min = ImGui::GetCursorScreenPos();
  const ImVec2 max(min.x + kTileSize, min.y + kTileSize);
  // The Dummy reserves the tile's space in the layout; the fill and the glyph are then painted
  // straight onto the window draw list over that space.
  ImGui::Dummy(ImVec2(kTileSize, kTileSize));
  ImDrawList& painter = *ImGui::GetWindowDrawList();
  painter.AddRectFilled(min, max, active ? palette::highlight_fill : palette::raised_fill, 12);
  const char* glyph = std::holds_alternative<XtreamSource>(playlist.source) ? "\xF0\x9F\x94\x91" : "\xF0\x9F\x93\x84";
  ImFont* face = font(FontFamily::Proportional, 20);
  const ImVec2 size = text_size(face, 20, glyph);
  // Centres the glyph. For example, a glyph 20 px wide sits at x offset (46 - 20) / 2 = 13.
  painter.AddText(face, 20, ImVec2(min.x + (kTileSize - size.x) / 2, min.y + (kTileSize - size.y) / 2), palette::icon, glyph);
}

constexpr const char* kActiveBadge = " ACTIVE ";
constexpr float kBadgeSize = 10.5f;

// Measured with the same font, size and padded text that active_badge draws, so the heading's
// reserved width matches the badge exactly.
float active_badge_width() { return text_size(font(FontFamily::Proportional, kBadgeSize), kBadgeSize, kActiveBadge).x; }

void active_badge() {
  const char* text = kActiveBadge;
  ImFont* face = font(FontFamily::Proportional, kBadgeSize);
  const ImVec2 size = text_size(face, kBadgeSize, text);
  const ImVec2 min = ImGui::GetCursorScreenPos();
  ImGui::Dummy(size);
  ImDrawList& painter = *ImGui::GetWindowDrawList();
  // The badge is a dark filled box sized to the padded text; the spaces in kActiveBadge give it
  // its side margins.
  painter.AddRectFilled(min, ImVec2(min.x + size.x, min.y + size.y), palette::rgb(0x122c24), 3);
  painter.AddText(face, kBadgeSize, min, palette::success, text);
}

// A line of the text column, cut with "…" at its width; the whole line (as far as a name is shown)
// is the hover text of a cut one.
void card_line(const std::string& text, const TextStyle& style, float width) {
  // cut_label reports whether the text was shortened; only then is a hover added, showing the text
  // cut to kLongestShownName.
  if (cut_label(text, style, width)) hover_text(cut_text(text, kLongestShownName));
}

void playlist_card_heading(const Playlist& playlist, bool active, float width) {
  // On the active card, the name gives up room for the item spacing plus the badge, so name and
  // badge together stay within `width`.
  const float name_width = active ? width - ImGui::GetStyle().ItemSpacing.x - active_badge_width() : width;
  card_line(shown_name(playlist.name), TextStyle{16, palette::text, FontFamily::Bold}, name_width);
  if (!active) return;
  ImGui::SameLine();
  // Moves the smaller badge 3 px below the name's top on the shared line.
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + 3);
  active_badge();
}

// The text column, `width` wide: each line is cut with "…" where the buttons begin.
void playlist_card_text(App& app, const Playlist& playlist, bool active, float width) {
  // Grouping makes the whole column one item, so the caller's GetItemRectMax gives the column's
  // bottom.
  ImGui::BeginGroup();
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8, 4));
  playlist_card_heading(playlist, active, width);
  card_line(source_kind_word(playlist.source) + "  \xC2\xB7  " + source_label(playlist.source),
            TextStyle{13, palette::secondary_text}, width);
  std::string expiry;
  if (playlist.account && playlist.account->expires) {
    // The expiry date stays empty when local_time yields nothing, and playlist_facts then leaves
    // the expiry part out.
    if (auto local = app.local_time(*playlist.account->expires)) expiry = format_date(*local);
  }
  // Only the active playlist's catalogue is in memory; other cards get null and show no counts or
  // age.
  const Catalog* catalog = active ? app.catalogue.catalog.get() : nullptr;
  const std::string facts = playlist_facts(playlist, catalog, app.services.unix_now(), expiry);
  if (!facts.empty()) card_line(facts, TextStyle{12.5f, palette::muted_text}, width);
  ImGui::PopStyleVar();
  ImGui::EndGroup();
}

ButtonLook icon_look() {
  ButtonLook look;
  look.font_size = 15;
  look.min_size = ImVec2(32, 32);
  return look;
}

// Used both to measure and to draw, so the measured width follows the loading state.
const char* refresh_label(const App& app) { return app.catalogue.loading ? "Updating\xE2\x80\xA6" : "\xF0\x9F\x94\x84  Refresh"; }

// Must measure the same three buttons that playlist_card_buttons draws, or the text column's cut
// point and the button row's start drift apart.
float card_buttons_width(const App& app, bool active) {
  const float third = active ? button_width(refresh_label(app), ButtonLook{})
                             : button_width("Use this playlist", primary_button_look());
  return row_width({third, button_width("\xE2\x9C\x8F", icon_look()), button_width("\xF0\x9F\x97\x91", icon_look())});
}

// Right to left: delete, edit, then refresh or use, drawn here from the left.
void playlist_card_buttons(App& app, const Playlist& playlist, bool active) {
  if (active) {
    // loading is an optional; any value means a refresh is running, which disables the button.
    const bool loading = app.catalogue.loading.has_value();
    ImGui::BeginDisabled(loading);
    ButtonLook look;
    look.text_colour = loading ? palette::muted_text : palette::text;
    look.rounding = ImGui::GetStyle().FrameRounding;
    look.min_size = ImVec2(0, 32);
    // The click is also ignored while loading, in addition to the disabled state.
    if (styled_button(refresh_label(app), look) && !loading) app.refresh_playlist();
    ImGui::EndDisabled();
  } else if (primary_button("Use this playlist")) {
    // Switches first, then leaves for Home, so Home opens on the newly chosen playlist.
    app.switch_playlist(playlist.id, true);
    app.navigation.screen = Screen{Screen::Home};
  }
  ImGui::SameLine();
  // Both icons only set dialog state: edit opens a form filled from this playlist, and delete asks
  // for confirmation by storing the id.
  if (icon_button("\xE2\x9C\x8F", "Edit playlist")) app.dialogs.form = PlaylistForm::from_playlist(playlist);
  ImGui::SameLine();
  if (icon_button("\xF0\x9F\x97\x91", "Delete playlist")) app.dialogs.confirm_remove = playlist.id;
}

void playlist_card(App& app, const Playlist& playlist) {
  const bool active = app.store.active == playlist.id;
  FrameLook look;
  look.margin_x = look.margin_y = 18;
  look.fill = palette::window_fill;
  look.outline = active ? palette::button : palette::stroke;
  look.rounding = 14;
  look.full_width = true;
  // The id is masked to 31 bits so the cast gives a non-negative int for the ImGui ID stack.
  ImGui::PushID(static_cast<int>(playlist.id & 0x7fffffff));
  show_frame(look, [&] {
    const ImVec2 row = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    const float buttons = card_buttons_width(app, active);
    kind_tile(playlist, active);
    ImGui::SameLine(0, 6);
    // The text column ends where the buttons begin.
    const float text_x = ImGui::GetCursorScreenPos().x;
    // Text width is the row's right edge minus the buttons and an 8 px gap, measured from where
    // the text starts. For example, row.x 100, width 600, buttons 250 and text_x 152 give 290.
    playlist_card_text(app, playlist, active, row.x + width - buttons - 8 - text_x);
    const float text_bottom = ImGui::GetItemRectMax().y;
    // Buttons start at the right edge minus their width, clamped to the row's left edge when they
    // are wider than the row. They are nudged 3 px down.
    ImGui::SetCursorScreenPos(ImVec2(std::max(row.x, row.x + width - buttons), row.y + 3));
    playlist_card_buttons(app, playlist, active);
    // Returns the cursor to the row's left, below the taller of the text column and the tile. The
    // empty Dummy submits an item at that position, so the frame grows to include it.
    ImGui::SetCursorScreenPos(ImVec2(row.x, std::max(text_bottom, row.y + kTileSize)));
    ImGui::Dummy(ImVec2(0, 0));
  });
  ImGui::PopID();
}

void playlist_list(App& app, const std::vector<Playlist>& playlists) {
  for (const Playlist& playlist : playlists) {
    playlist_card(app, playlist);
    // 10 px between consecutive cards, and also after the last one.
    add_space(10);
  }
}

}  // namespace

void playlist_manager_screen(App& app) {
  playlists_header(app);
  add_space(14);
  // The scroll area is not drawn at all when there is nothing to list.
  if (app.store.playlists.empty()) {
    empty_state("\xF0\x9F\x93\x82", "No playlists yet", "Add the playlist details from your TV provider to start watching.");
    return;
  }
  // Held here, so that a button may change the stored playlists while the cards are drawn.
  const std::shared_ptr<const std::vector<Playlist>> playlists = app.playlists_shown();
  ScrollSettings scroll;
  scroll.id = "##playlists";
  show_scroll_area(scroll, [&] { playlist_list(app, *playlists); });
}
