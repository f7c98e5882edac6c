/*
 * Lays out the catalogue screens and draws their category rows, channel rows and poster grid from
 * the catalogue held for the frame. catalog_screen splits the content area into a left category
 * panel, a right channel panel for live items only, and the central item list, using widths from
 * catalog_panel_widths. Clicks gathered inside the scroll areas are held in locals and applied
 * only after each area ends, either by changing the kind's ListState or by calling the app's item
 * actions. The ids in KindTexts keep each kind's scroll positions apart.
 */
#include "ui/screens/catalog.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_set>

#include "app/app.hpp"
#include "app/lists/list_filter.hpp"
#include "app/lists/search_text.hpp"
#include "text/count_text.hpp"
#include "text/white_space.hpp"
#include "ui/screens/channel_panel.hpp"
#include "ui/widgets/cards.hpp"
#include "ui/widgets/empty_state.hpp"
#include "ui/widgets/fonts.hpp"
#include "ui/widgets/interaction.hpp"
#include "ui/widgets/item_menus.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/panels.hpp"
#include "ui/widgets/rows.hpp"
#include "ui/widgets/screen_title.hpp"
#include "ui/widgets/text_field.hpp"
#include "ui/widgets/text_galley.hpp"
#include "ui/widgets/virtual_rows.hpp"

namespace {

constexpr float kCategoryRowHeight = 34;
constexpr float kCategoryPanelWidth = 250;
constexpr float kChannelPanelWidth = 340;
constexpr PanelFrame kItemListFrame{6, 6, 0, 0, palette::panel_fill};
// Below these the panels give way no further: the category rows keep room for a short name and its
// count, the channel panel for its logo and buttons.
constexpr float kNarrowestCategoryPanel = 160;
constexpr float kNarrowestChannelPanel = 224;
// The width of channel rows at which the panels start to give way.
constexpr float kComfortableListWidth = 280;
// This is both the gap between poster cards in a row and the gap between rows of the grid.
constexpr float kCardSpacing = 18;

// Per kind: its glyph, its name in lower case and the All row's label; ids keep each kind's scrolling.
struct KindTexts {
  const char* glyph;
  const char* lower;
  const char* all;
  const char* categories_id;
  const char* category_rows_id;
  const char* list_id;
  const char* grid_id;
};

// The three sets are built once, on the first call. A kind outside the switch falls back to the
// live texts.
const KindTexts& texts_of(Kind kind) {
  static const KindTexts live{kind_glyph(Kind::Live), "live tv", "All channels", "cats##live", "category rows##live",
                              "items##live", "grid##live"};
  static const KindTexts movies{kind_glyph(Kind::Movie), "movies", "All movies", "cats##movies", "category rows##movies",
                                "items##movies", "grid##movies"};
  static const KindTexts series{kind_glyph(Kind::Series), "series", "All series", "cats##series", "category rows##series",
                                "items##series", "grid##series"};
  switch (kind) {
    case Kind::Live: return live;
    case Kind::Movie: return movies;
    case Kind::Series: return series;
  }
  return live;
}

std::string in_quotes(std::string_view text) { return "\xE2\x80\x9C" + std::string(text) + "\xE2\x80\x9D"; }

// One category row; true when clicked.
bool category_row(std::string_view name, uint64_t count, bool selected) {
  const float width = ImGui::GetContentRegionAvail().x;
  const Response row = click_area(ImGui::GetID("category"), ImVec2(width, kCategoryRowHeight));
  // Rows outside the visible area skip all painting but still report a click.
  if (!ImGui::IsRectVisible(row.min, row.max)) return row.clicked;
  ImDrawList& painter = *ImGui::GetWindowDrawList();
  ImU32 colour = palette::secondary_text;
  if (selected) {
    // A selected row takes the highlight fill and the full text colour, and a hovered one takes a
    // lighter fill. Other rows stay unfilled, in secondary text.
    painter.AddRectFilled(row.min, row.max, palette::highlight_fill, 8);
    colour = palette::text;
  } else if (row.hovered) {
    painter.AddRectFilled(row.min, row.max, palette::window_fill, 8);
    colour = palette::icon;
  }
  const float centre_y = (row.min.y + row.max.y) / 2;
  // The name is cut to one row, 64 px narrower than the row, which leaves the right side for the
  // count; the count is right-aligned 10 px from the edge.
  auto label_galley = text_galley(name, 13.5f, colour, width - 64, 1);
  label_galley->paint(painter, ImVec2(row.min.x + 10, centre_y - label_galley->size.y / 2));
  const std::string number = format_count(count);
  ImFont* face = font(FontFamily::Proportional, 12);
  const ImVec2 size = text_size(face, 12, number);
  painter.AddText(face, 12, ImVec2(row.max.x - 10 - size.x, centre_y - size.y / 2), palette::muted_text,
                  number.data(), number.data() + number.size());
  return row.clicked;
}

void category_list(App& app, const Section& section, Kind kind) {
  ListState& state = app.list_state(kind);
  if (shows_category_filter(section)) {
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10, 6));
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::PushStyleColor(ImGuiCol_TextDisabled, palette::muted_text);
    text_field("##filter categories", state.category_filter, "Filter categories");
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    add_space(4);
  }
  // Row 0 is always the All row.
  const std::vector<std::optional<size_t>> rows = category_rows(section, state.category_filter);
  // The outer optional records that a row was clicked, and the inner one names the category, with
  // nullopt meaning All. It is applied after the scroll area, so every row drawn this frame sees
  // the same selection.
  std::optional<std::optional<std::string>> chosen;
  ScrollSettings settings;
  settings.id = texts_of(kind).category_rows_id;
  show_scroll_area(settings, [&] {
    show_visible_rows(rows.size(), kCategoryRowHeight, kItemRowSpacing, [&](size_t i) {
      if (!rows[i]) {
        // All is selected whenever no category is chosen, and it counts every item of the section.
        if (category_row(texts_of(kind).all, section.items.size(), !state.category)) chosen.emplace(std::nullopt);
        return;
      }
      const std::string& name = section.groups[*rows[i]];
      // A group with no matching entry in counts shows 0 instead of reading past the end.
      const uint64_t count = *rows[i] < section.counts.size() ? section.counts[*rows[i]] : 0;
      if (category_row(name, count, state.category && *state.category == name)) chosen.emplace(name);
    });
  });
  if (chosen) choose_category(state, std::move(*chosen));
}

void heading(App& app, Kind kind, size_t count) {
  const std::optional<std::string> category = app.list_state(kind).category;
  // The heading names the chosen category or the kind's All label, leaving 150 px beside it for
  // the count.
  const std::string title = category ? *category : texts_of(kind).all;
  place_galley(*text_galley(title, 17, palette::text, ImGui::GetContentRegionAvail().x - 150, 1));
  ImGui::SameLine();
  label(format_count(count), TextStyle{kBodySize, palette::muted_text});
  const std::string_view typed = trim_white_space(app.navigation.search);
  // Only a search containing characters other than white space adds the Matching line.
  if (!typed.empty()) wrapped_label("Matching " + in_quotes(typed), TextStyle{13, palette::secondary_text});
  add_space(6);
}

void channel_rows(App& app, const Catalog& shown, const PositionsHandle& list) {
  const Positions& positions = *list;
  ListState& state = app.list_state(Kind::Live);
  const std::vector<Item>& items = shown.live.items;
  // Group names appear on channel rows when no category is chosen or a search is typed.
  const bool show_group = !state.category || !trim_white_space(app.navigation.search).empty();
  const std::unordered_set<std::string>& favourites = app.favourite_item_keys();
  const uint32_t largest_number = app.live_list_largest_number(shown, list);
  std::optional<std::pair<size_t, ItemAction>> acted;
  ScrollSettings settings;
  settings.id = texts_of(Kind::Live).grid_id;
  // A pending scroll request is passed in from the list state. settle_scroll_to then reads where
  // the area ended up and whether it appeared this frame.
  settings.scroll_to_y = state.scroll_to;
  const ScrollOutput out = show_scroll_area(settings, [&] {
    show_visible_rows(positions.size(), kItemRowHeight, kItemRowSpacing, [&](size_t i) {
      // Row indexes index into positions, and those values index into the live items.
      const Item& item = items[positions[i]];
      const bool selected = state.selected == positions[i];
      // Only the last row acted on in a frame is kept, and it is applied after the scroll area
      // ends.
      if (auto action =
              item_row(app.images.get(), item, selected, favourites.contains(item.key), show_group, largest_number))
        acted = {positions[i], *action};
    });
  });
  settle_scroll_to(state, out.offset.y, out.appeared);
  record_view(state, out.offset.y, out.inner_max.y - out.inner_min.y);
  if (!acted) return;
  // The item is copied out before the app acts on it. The selection is then updated from the
  // action and the item's position.
  const Item item = items[acted->first];
  app.item_action(item, acted->second, false);
  select_after_action(app.list_state(Kind::Live), acted->second, acted->first);
}

void poster_rows(App& app, const Catalog& shown, Kind kind, const Positions& positions) {
  ListState& state = app.list_state(kind);
  const std::vector<Item>& items = section_of(shown, kind).items;
  const std::unordered_set<std::string>& favourites = app.favourite_item_keys();
  PosterMenuChoice choice;
  ScrollSettings settings;
  settings.id = texts_of(kind).grid_id;
  settings.scroll_to_y = state.scroll_to;
  const ScrollOutput out = show_scroll_area(settings, [&] {
    // Measured inside the list, so that its scroll bar does not cover the last column.
    const PosterGrid grid = poster_grid(ImGui::GetContentRegionAvail().x, positions.size());
    show_visible_rows(grid.rows, grid.row_height, kCardSpacing, [&](size_t row) {
      // Row r covers positions from r * columns up to the next row's start, and the last row is
      // cut at the end of the list. With 4 columns and 10 items, row 2 holds positions 8 and 9.
      const size_t begin = row * grid.columns;
      const size_t end = std::min(begin + grid.columns, positions.size());
      for (size_t i = begin; i < end; ++i) {
        if (i > begin) ImGui::SameLine(0, kCardSpacing);
        const size_t position = positions[i];
        const Item& item = items[position];
        // Cards within a row are told apart by their column.
        ImGui::PushID(static_cast<int>(i - begin));
        if (poster_card(app.images.get(), item, grid.card_width, favourites.contains(item.key)))
          choice.details = position;
        // Right-clicking a card opens its menu, which may set choice.action.
        if (ImGui::BeginPopupContextItem("card menu")) {
          item_context_menu(item, position, choice, favourites);
          ImGui::EndPopup();
        }
        ImGui::PopID();
      }
    });
  });
  settle_scroll_to(state, out.offset.y, out.appeared);
  // Opening details and running menu actions both wait until the whole grid has been drawn.
  if (choice.details) app.open_details(items[*choice.details]);
  if (choice.action) {
    const Item item = items[choice.action->first];
    app.item_action(item, choice.action->second, false);
  }
}

void item_list(App& app, const Catalog& shown, Kind kind) {
  // The handle itself is kept because channel_rows passes it on, not just the list it holds.
  const PositionsHandle positions = app.filtered_items(shown, kind, false);
  heading(app, kind, positions->size());
  if (positions->empty()) {
    const std::string typed(trim_white_space(app.navigation.search));
    // The hint mentions the All row only when a category narrows the list.
    const bool all = !app.list_state(kind).category;
    empty_state("\xF0\x9F\x94\x8D", std::string("No ") + texts_of(kind).lower + " match " + in_quotes(typed),
                all ? "Try a different search." : "Try \xE2\x80\x9C" "All\xE2\x80\x9D in the category list, or a different search.");
    return;
  }
  if (kind == Kind::Live) {
    channel_rows(app, shown, positions);
  } else {
    poster_rows(app, shown, kind, *positions);
  }
}

}  // namespace

// The field is shown for more than 8 categories; with 8 or fewer it is hidden.
bool shows_category_filter(const Section& section) { return section.groups.size() > 8; }

std::vector<std::optional<size_t>> category_rows(const Section& section, std::string_view typed_filter) {
  // The leading nullopt is the All row. matching_groups appends the positions in groups of the
  // names matching the filter's search form.
  std::vector<std::optional<size_t>> rows{std::nullopt};
  matching_groups(section.groups, search_text(typed_filter), rows);
  return rows;
}

CatalogPanelWidths catalog_panel_widths(float available, bool with_channel_panel) {
  CatalogPanelWidths widths{kCategoryPanelWidth, with_channel_panel ? kChannelPanelWidth : 0};
  // This is the room left for the list after both panels and the list frame's left and right
  // margins.
  const float list = available - widths.categories - widths.channels - kItemListFrame.left - kItemListFrame.right;
  // missing is what the list lacks of 280 px, and it is negative when the list has more. For
  // example, 800 px with a channel panel leaves 800 - 250 - 340 - 12 = 198, so 82 px are missing.
  float missing = std::floor(kComfortableListWidth - list);
  auto give = [&](float& width, float narrowest) {
    // Each panel gives up at most what it has above its floor, and nothing when missing is not
    // positive.
    const float given = std::clamp(missing, 0.0f, std::max(0.0f, width - narrowest));
    width -= given;
    missing -= given;
  };
  // The channel panel gives way first. At 800 px it drops to 258 and the categories keep 250. At
  // 500 px the list lacks 382, so the channels fall to 224 and the categories to 160, and the list
  // stays short.
  if (with_channel_panel) give(widths.channels, kNarrowestChannelPanel);
  give(widths.categories, kNarrowestCategoryPanel);
  return widths;
}

PosterGrid poster_grid(float available, size_t count) {
  // 4 px are taken off before the columns are fitted.
  const float a = available - 4;
  PosterGrid grid;
  // Each column needs 168 px including one spacing, and there is at least one column. Available
  // 700 gives a = 696 and floor(714 / 168) = 4 columns.
  grid.columns = static_cast<size_t>(std::max(1.0f, std::floor((a + kCardSpacing) / 168)));
  const float columns = static_cast<float>(grid.columns);
  // Cards share the width left after the gaps, capped at 210 px: (696 - 3 * 18) / 4 = 160.5 px.
  // Rows are then 1.5 times that plus 48, which is 288.75 px.
  grid.card_width = std::min((a - (columns - 1) * kCardSpacing) / columns, 210.0f);
  grid.row_height = 1.5f * grid.card_width + 48;
  // The division rounds up: 10 items in 4 columns make 3 rows.
  grid.rows = (count + grid.columns - 1) / grid.columns;
  return grid;
}

void catalog_screen(App& app, const Catalog& shown, Kind kind) {
  const Section& section = section_of(shown, kind);
  const KindTexts& texts = texts_of(kind);
  // A section with no items shows only the empty state, with no panels.
  if (section.items.empty()) {
    empty_state(texts.glyph, std::string("No ") + texts.lower + " in this playlist",
                "Your provider didn't include any. Try another playlist.");
    return;
  }
  PanelLayout layout = current_content_layout();
  const CatalogPanelWidths widths = catalog_panel_widths(layout.max.x - layout.min.x, kind == Kind::Live);
  show_side_panel_inside(layout,
                         SidePanelSettings{texts.categories_id, widths.categories, PanelFrame{0, 14, 0, 8, palette::panel_fill}},
                         [&] { category_list(app, section, kind); });
  if (kind == Kind::Live) {
    // The channel panel sits at the right edge: the item list keeps what lies between.
    PanelLayout right{ImVec2(std::max(layout.min.x, layout.max.x - widths.channels), layout.min.y), layout.max};
    layout.max.x = right.min.x;
    show_side_panel_inside(right, SidePanelSettings{"channel panel", widths.channels, PanelFrame{14, 0, 0, 8, palette::panel_fill}},
                           [&] { channel_panel(app, shown); });
  }
  // The list is drawn last, in whatever the side panels have left of the layout.
  show_central_panel_inside(layout, texts.list_id, kItemListFrame, [&] { item_list(app, shown, kind); });
}
