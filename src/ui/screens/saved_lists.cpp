/*
 * Draws the Favorites and Recently watched screens. Favorites shows kind tabs with counts, then
 * the chosen tab's search-filtered entries: live channels as virtual rows, movies and series as a
 * virtual poster grid. Recently watched shows a count, a clear button and virtual history rows,
 * each with a remove cross on hover. The drawing helpers only record what was clicked. The screen
 * functions act on the App after the scroll area has been drawn, so the lists are not changed
 * while they are being drawn.
 */
#include "ui/screens/saved_lists.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "app/app.hpp"
#include "app/lists/list_filter.hpp"
#include "app/lists/search_text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/cards.hpp"
#include "ui/widgets/empty_state.hpp"
#include "ui/widgets/fonts.hpp"
#include "ui/widgets/interaction.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/panels.hpp"
#include "ui/widgets/posters.hpp"
#include "ui/widgets/rows.hpp"
#include "ui/widgets/screen_title.hpp"
#include "ui/widgets/text_format.hpp"
#include "ui/widgets/text_galley.hpp"
#include "ui/widgets/virtual_rows.hpp"

namespace {

constexpr float kTabHeight = 34;
constexpr float kFavouriteRowSpacing = 2;
constexpr float kGridCardWidth = 160;
constexpr float kGridSpacing = 18;
constexpr float kHistoryRowHeight = 64;
constexpr float kHistoryRowSpacing = 4;
// Side of the square hit zone around the remove cross; half of it is tested on each axis.
constexpr float kRemoveBox = 28;

// Counts over the whole favourites list, not the search-filtered one, so the tab counts ignore the
// search.
size_t count_of_kind(const std::vector<Saved>& entries, Kind kind) {
  return static_cast<size_t>(
      std::count_if(entries.begin(), entries.end(), [&](const Saved& entry) { return entry.item.kind == kind; }));
}

// `tab` is written through the reference, and favorites_screen reads it back afterwards, so a
// click shows its tab in the same frame.
void favorites_tabs(const std::vector<Saved>& favourites, Kind& tab) {
  ImGui::PushFont(font(FontFamily::Proportional, kBodySize));
  ImGui::PushStyleColor(ImGuiCol_Text, palette::text);
  for (Kind kind : {Kind::Live, Kind::Movie, Kind::Series}) {
    if (kind != Kind::Live) ImGui::SameLine();
    const bool selected = tab == kind;
    // The selected tab borrows the header colour; the push and its pop happen only for that tab,
    // keeping the colour stack balanced.
    if (selected) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_Header));
    const std::string text = favorites_tab_label(kind, count_of_kind(favourites, kind));
    if (ImGui::Button(text.c_str(), ImVec2(0, kTabHeight))) tab = kind;
    if (selected) ImGui::PopStyleColor();
  }
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

// Holds a copy of the entry, so the action can be carried out after drawing without referring back
// into the list.
struct RowAction {
  Saved entry;
  ItemAction action;
};

std::optional<RowAction> favorite_rows(const std::vector<Saved>& favourites, ImageCache* images) {
  std::optional<RowAction> acted;
  uint32_t widest = 0;
  // The largest number across all favourites goes to every row, so each row gets the same number
  // width whichever rows are visible.
  for (const Saved& entry : favourites) widest = std::max(widest, entry.item.number);
  show_visible_rows(favourites.size(), kItemRowHeight, kFavouriteRowSpacing, [&](size_t i) {
    ImGui::PushID(static_cast<int>(i));
    // If several rows report an action in one frame, the last one wins.
    if (auto action = item_row(images, favourites[i].item, false, true, true, widest))
      acted = RowAction{favourites[i], *action};
    ImGui::PopID();
  });
  return acted;
}

std::optional<Saved> favorite_grid(const std::vector<Saved>& favourites, ImageCache* images) {
  std::optional<Saved> clicked;
  const float available = ImGui::GetContentRegionAvail().x;
  // Columns = max(1, floor((available + spacing) / (card + spacing))), which counts the spacing
  // once less than the cards. For example, 700 px gives floor(718 / 178) = 4.
  const size_t columns =
      static_cast<size_t>(std::max(1.0f, std::floor((available + kGridSpacing) / (kGridCardWidth + kGridSpacing))));
  // Row count rounds up. For example, 9 favourites in 4 columns give 3 rows, and the last row
  // holds one card.
  const size_t rows = (favourites.size() + columns - 1) / columns;
  show_visible_rows(rows, poster_card_height(kGridCardWidth), kGridSpacing, [&](size_t row) {
    const size_t begin = row * columns;
    const size_t end = std::min(begin + columns, favourites.size());
    for (size_t i = begin; i < end; ++i) {
      // Spacing goes only between cards, so each row starts at the left edge.
      if (i > begin) ImGui::SameLine(0, kGridSpacing);
      ImGui::PushID(static_cast<int>(i));
      if (poster_card(images, favourites[i].item, kGridCardWidth, true)) clicked = favourites[i];
      ImGui::PopID();
    }
  });
  return clicked;
}

// `clear` is an out value, so the caller can act after the list is drawn.
void history_header(size_t count, bool& clear) {
  const float width = ImGui::GetContentRegionAvail().x;
  const ImVec2 top = ImGui::GetCursorScreenPos();
  const float button_height = 36;
  // Drops the label by half the difference between the 36 px button and the text size, centring it
  // vertically on the right-aligned button.
  ImGui::SetCursorScreenPos(ImVec2(top.x, top.y + (button_height - kBodySize) / 2));
  label(std::to_string(count) + " items", TextStyle{kBodySize, palette::secondary_text});
  const char* text = "\xF0\x9F\x97\x91  Clear history";  // 🗑
  ImGui::SetCursorScreenPos(ImVec2(top.x + width - button_width(text, secondary_button_look()), top.y));
  clear = secondary_button(text).clicked;
}

struct HistoryClick {
  std::optional<size_t> remove;
  std::optional<Saved> play;
};

void history_row(const std::pair<size_t, Saved>& entry, ImageCache* images, int64_t now, HistoryClick& click) {
  const Item& item = entry.second.item;
  const float width = ImGui::GetContentRegionAvail().x;
  // A single click area covers the whole row; whether a click means remove or play is decided
  // afterwards from the pointer position.
  const Response row = click_area(ImGui::GetID("history"), ImVec2(width, kHistoryRowHeight));
  // The cross centre sits 26 px left of the row's right edge, at mid-height. For example, a right
  // edge at 900 gives centre x 874, and clicks from x 860 to 888 remove.
  const ImVec2 remove_centre(row.max.x - 26, (row.min.y + row.max.y) / 2);
  if (row.clicked) {
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    const bool on_remove = std::abs(pointer.x - remove_centre.x) <= kRemoveBox / 2 &&
                           std::abs(pointer.y - remove_centre.y) <= kRemoveBox / 2;
    if (on_remove) {
      // entry.first is the position handed along with the entry, and it is passed on to
      // remove_recent unchanged.
      click.remove = entry.first;
    } else {
      click.play = entry.second;
    }
  }
  // The hit test runs before this check, so clicks still register; only the painting is skipped
  // for rows out of view.
  if (!ImGui::IsRectVisible(row.min, row.max)) return;
  ImDrawList& painter = *ImGui::GetWindowDrawList();
  if (row.hovered) painter.AddRectFilled(row.min, row.max, palette::window_fill, 10);

  const bool live = item.kind == Kind::Live;
  const ImVec2 picture_min(row.min.x + 8, row.min.y + 8);
  // Live logos get a wider 84 px filled box; posters are 32 px wide. Both are 48 px tall.
  const ImVec2 picture_max(picture_min.x + (live ? 84.0f : 32.0f), picture_min.y + 48);
  if (live) painter.AddRectFilled(picture_min, picture_max, palette::raised_fill, 6);
  poster_image(images, picture_min, picture_max, item.logo, item.name, 6, live);

  // Text starts 108 px in and leaves 200 px at the right for the age and the cross.
  const float text_width = width - 308;
  text_galley(item.name, 14.5f, palette::text, text_width, 1)->paint(painter, ImVec2(row.min.x + 108, row.min.y + 13));
  text_galley(history_second_line(entry.second), 12.5f, palette::secondary_text, text_width, 1)
      ->paint(painter, ImVec2(row.min.x + 108, row.min.y + 35));

  const std::string age = time_ago(entry.second.at, now);
  ImFont* face = font(FontFamily::Proportional, 12.5f);
  const ImVec2 age_size = text_size(face, 12.5f, age);
  // The age is right-aligned to end 64 px from the row's edge, clear of the cross, and centred on
  // the cross's line.
  painter.AddText(face, 12.5f, ImVec2(row.max.x - 64 - age_size.x, remove_centre.y - age_size.y / 2),
                  palette::muted_text, age.data(), age.data() + age.size());

  if (row.hovered) {
    const char* cross = "\xE2\x9C\x96";  // ✖
    ImFont* cross_face = font(FontFamily::Proportional, 13);
    const ImVec2 size = text_size(cross_face, 13, cross);
    painter.AddText(cross_face, 13, ImVec2(remove_centre.x - size.x / 2, remove_centre.y - size.y / 2),
                    palette::secondary_text, cross);
    hover_text("Click to play again");
  }
}

}  // namespace

std::string favorites_tab_label(Kind kind, size_t count) {
  return std::string(kind_glyph(kind)) + "  " + kind_title(kind) + "   " + std::to_string(count);
}

std::string no_favorites_title(Kind kind) {
  switch (kind) {
    case Kind::Live: return "No favorite live tv";
    case Kind::Movie: return "No favorite movies";
    case Kind::Series: return "No favorite series";
  }
  // Reached only for a Kind value outside the three listed cases.
  return "";
}

std::string history_second_line(const Saved& entry) {
  // A non-empty saved subtitle takes precedence; otherwise the item's group is used.
  const std::string_view second = entry.subtitle.empty() ? entry.item.group.view() : std::string_view(entry.subtitle);
  return std::string(kind_glyph(entry.item.kind)) + "  " + std::string(second);
}

void favorites_screen(App& app) {
  const std::vector<Saved>& favourites = app.active_favourites();
  // Checked on the unfiltered favourites, so the tabs stay visible when only the search or the tab
  // leaves nothing shown.
  if (favourites.empty()) {
    empty_state("\xE2\xAD\x90", "No favorites yet",
                "Click the star next to a channel, or right-click a movie or series, to save it here.");
    return;
  }
  favorites_tabs(favourites, app.navigation.favorites_tab);
  add_space(12);
  const Kind tab = app.navigation.favorites_tab;
  const std::string filter = search_text(app.navigation.search);
  // Filtered by both the current tab and the trimmed search text.
  const std::vector<Saved>& shown = app.favourites_shown(tab, filter);
  if (shown.empty()) {
    empty_state(kind_glyph(tab), no_favorites_title(tab),
                filter.empty() ? "Items you star will show up here." : "Nothing matches your search.");
    return;
  }
  ScrollSettings settings;
  settings.id = "favorites";
  if (tab == Kind::Live) {
    std::optional<RowAction> acted;
    show_scroll_area(settings, [&] { acted = favorite_rows(shown, app.images.get()); });
    if (!acted) return;
    // Select jumps to the channel in the live list; every other action goes to item_action.
    if (acted->action == ItemAction::Select) {
      app.show_in_live_list(acted->entry.item);
    } else {
      app.item_action(acted->entry.item, acted->action, true);
    }
    return;
  }
  std::optional<Saved> clicked;
  show_scroll_area(settings, [&] { clicked = favorite_grid(shown, app.images.get()); });
  if (clicked) app.open_details(clicked->item);
}

void history_screen(App& app) {
  // Each entry pairs the position that removal needs with the saved entry itself.
  const auto& entries = app.history_shown(search_text(app.navigation.search));
  if (entries.empty()) {
    empty_state("\xF0\x9F\x95\x98", "Nothing watched yet", "Channels, movies and episodes you play will show up here.");
    return;
  }
  bool clear = false;
  history_header(entries.size(), clear);
  add_space(8);
  HistoryClick click;
  const int64_t now = app.services.unix_now();
  ScrollSettings settings;
  settings.id = "history";
  show_scroll_area(settings, [&] {
    show_visible_rows(entries.size(), kHistoryRowHeight, kHistoryRowSpacing, [&](size_t i) {
      ImGui::PushID(static_cast<int>(i));
      history_row(entries[i], app.images.get(), now, click);
      ImGui::PopID();
    });
  });
  // Clearing takes precedence and returns, so no removal or play is applied to history that is now
  // gone.
  if (clear) {
    app.clear_history();
    return;
  }
  if (click.remove) app.remove_recent(*click.remove);
  // Plays with the saved subtitle, so the replayed entry keeps its second line.
  if (click.play) app.play_item(click.play->item, click.play->subtitle);
}
