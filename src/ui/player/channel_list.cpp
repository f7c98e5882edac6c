/*
 * Draws the channel list that floats over the player and applies what the user picks.
 * `channel_list` gathers a `ChannelListInput` from the App: the shown positions, the Live TV
 * category, the playing key and the largest number. `channel_list_window` places and styles the
 * window. `channel_list_overlay` stacks the header, the filter field and a scroll area whose rows
 * are laid out only while visible. Clicks come back as a `ChannelListAnswer`, which `channel_list`
 * turns into closing the menu or playing a channel.
 */
#include "ui/player/channel_list.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/app.hpp"
#include "ui/player/overlay.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/fonts.hpp"
#include "ui/widgets/interaction.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/number_column.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/panels.hpp"
#include "ui/widgets/posters.hpp"
#include "ui/widgets/text_field.hpp"
#include "ui/widgets/text_galley.hpp"
#include "ui/widgets/virtual_rows.hpp"

namespace {

// The body's fixed width. The close button's position, the filter field and the scroll area are
// all sized from it.
constexpr float kWidth = 340;
constexpr float kMargin = 14;
constexpr float kRowHeight = 44;
constexpr float kRowSpacing = 2;
constexpr float kRowRounding = 8;
constexpr ImU32 kMarkDot = palette::rgb(0x00e5f0);
constexpr float kNumberSize = 11.5f;
constexpr float kNumberColumn = 30;  // the numbers' right edge from the row's left, at the least

void channel_list_header(std::string_view list_label, bool& close) {
  const float top = ImGui::GetCursorPosY();
  label("Channels", TextStyle{16, palette::text, FontFamily::Bold});
  ImGui::SameLine();
  // Centres the 12.5 px list label against the 16 px heading, plus 1 px: top + 1.75 + 1.
  ImGui::SetCursorPosY(top + (16 - 12.5f) / 2 + 1);
  // The label is cut where the close button begins.
  const float room = std::max(10.0f, ImGui::GetContentRegionAvail().x - 30);
  // The label keeps one line, at least 10 px wide.
  place_galley(*text_galley(list_label, 12.5f, palette::secondary_text, room, 1));

  ButtonLook look;
  look.font_size = 12;
  look.text_colour = palette::secondary_text;
  look.fill = IM_COL32(0, 0, 0, 0);
  look.padding = ImVec2(6, 2);
  constexpr std::string_view kCross = "\xE2\x9C\x96";  // ✖
  // Measures the button with its own look so that its right edge meets the 340 px body edge. It
  // then returns to the heading's top.
  ImGui::SameLine(kWidth - styled_button_size(kCross, look).x);
  ImGui::SetCursorPosY(top);
  // `close` is only ever set here, never cleared.
  if (styled_button(kCross, look)) close = true;
}

// One row: the number right-aligned in the number column; the logo and the name after it, moved right by
// as much as the column is wider than its usual 30 px.
void channel_list_row(const ChannelListInput& input, float number_column, size_t index, std::optional<size_t>& chosen) {
  // `index` counts visible rows, and `positions` maps it to an item of the catalogue's live list.
  const size_t position = input.positions[index];
  const Item& item = input.catalog.live.items[position];
  const float width = ImGui::GetContentRegionAvail().x;
  const Response row = click_area(ImGui::GetID("##channel"), ImVec2(width, kRowHeight));
  ImDrawList& painter = *ImGui::GetWindowDrawList();
  // With no playing key, no row is marked, even one whose own key is empty.
  const bool marked = !input.playing_key.empty() && item.key == input.playing_key;
  if (marked) {
    painter.AddRectFilled(row.min, row.max, palette::highlight_fill, kRowRounding);
  } else if (row.hovered) {
    painter.AddRectFilled(row.min, row.max, palette::raised_fill, kRowRounding);
  }
  const float middle = (row.min.y + row.max.y) / 2;
  const std::string number = std::to_string(item.number);
  ImFont* face = font(FontFamily::Proportional, kNumberSize);
  const ImVec2 number_size = text_size(face, kNumberSize, number);
  // The number is right-aligned against the column edge and floored to whole pixels. With a 30 px
  // column and a number 14 px wide, the text starts 16 px into the row.
  painter.AddText(face, kNumberSize,
                  ImVec2(std::floor(row.min.x + number_column - number_size.x), std::floor(middle - kNumberSize / 2)),
                  palette::muted_text, number.c_str());
  // Everything after the number shifts right by the extra column width. A 38 px column gives moved
  // = 8, so the logo sits at 46 and the name at 112, and the name is cut at width − 128.
  const float moved = number_column - kNumberColumn;
  const ImVec2 logo(row.min.x + 38 + moved, row.min.y + 6);
  poster_image(input.images, logo, ImVec2(logo.x + 56, logo.y + 32), item.logo, item.name, 5, true);
  const auto name = text_galley(item.name, 13.5f, marked ? IM_COL32_WHITE : palette::icon, width - 120 - moved, 1);
  name->paint(painter, ImVec2(row.min.x + 104 + moved, std::floor(middle - name->size.y / 2)));
  if (marked) painter.AddCircleFilled(ImVec2(row.max.x - 14, middle), 4, kMarkDot);
  // What is reported is the catalogue position, not the visible row index.
  if (row.clicked) chosen = position;
}

void channel_list_rows(const ChannelListInput& input, std::optional<size_t>& chosen) {
  // Worked out once for all rows, so every number lines up on the same edge.
  const float number_column = channel_number_column(input.largest_number);
  show_visible_rows(input.positions.size(), kRowHeight, kRowSpacing,
                    [&](size_t index) { channel_list_row(input, number_column, index, chosen); });
}

ChannelListAnswer channel_list_overlay(const ChannelListInput& input, std::string& filter) {
  ChannelListAnswer answer;
  // A 900 px screen gives a 640 px body, and a 400 px screen gives the minimum of 200 px.
  const float height = channel_list_body_height(input.screen_max.y - input.screen_min.y);
  ImGui::Dummy(ImVec2(kWidth, 0));  // the body's fixed width
  // The zero-high dummy only fixes the width, so the cursor goes back up by the spacing it added.
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() - ImGui::GetStyle().ItemSpacing.y);
  const float top = ImGui::GetCursorPosY();
  channel_list_header(input.label, answer.close);
  ImGui::SetNextItemWidth(kWidth);
  text_field("##channel filter", filter, "\xF0\x9F\x94\x8D  Find a channel");
  add_space(4);
  // Inside the list, rows sit 2 px apart. The previous spacing comes back after the scroll area.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, kRowSpacing));
  ScrollSettings settings;
  settings.id = "##channel rows";
  // The scroll area takes whatever height the header and filter leave, at least 1 px.
  settings.size = ImVec2(kWidth, std::max(1.0f, height - (ImGui::GetCursorPosY() - top)));
  show_scroll_area(settings, [&] { channel_list_rows(input, answer.chosen); });
  ImGui::PopStyleVar();
  return answer;
}

}  // namespace

float channel_number_column(uint32_t largest_number) {
  // Never narrower than 30 px. Only numbers too wide for that widen the column.
  return std::max(kNumberColumn, number_column_width(largest_number, kNumberSize));
}

float channel_list_body_height(float screen_height) { return std::max(screen_height - 260, 200.0f); }

ChannelListAnswer channel_list_window(const ChannelListInput& input, std::string& filter) {
  // 380 covers the 340 px body plus 14 px margins on both sides (368), which leaves 12 px to the
  // screen's right edge.
  ImGui::SetNextWindowPos(ImVec2(input.screen_max.x - 380, input.screen_min.y + 90));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, palette::rgb(0x0d071d, 240));
  ImGui::PushStyleColor(ImGuiCol_Border, palette::stroke);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kMargin, kMargin));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 14);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1);
  ImGui::Begin("##channel list", nullptr, kOverlayFlags);
  // Begin has already read these values for this window, so they are popped at once and do not
  // reach the rows.
  ImGui::PopStyleVar(3);
  ImGui::PopStyleColor(2);
  ChannelListAnswer answer = channel_list_overlay(input, filter);
  ImGui::End();
  return answer;
}

void channel_list(App& app) {
  if (!app.catalogue.catalog || !app.playback.now_playing) return;
  const CatalogHandle catalog = app.catalogue.catalog;  // playing a channel below must not free what is drawn
  // When nothing is shown, `positions` stays empty and the largest number is 0, so the column
  // keeps its 30 px.
  const PositionsHandle shown = app.channel_list_items(*catalog);
  std::span<const size_t> positions;
  if (shown) positions = *shown;
  const ListState& live = app.list_state(Kind::Live);
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  const ChannelListInput input{viewport->Pos,
                               ImVec2(viewport->Pos.x + viewport->Size.x, viewport->Pos.y + viewport->Size.y),
                               live.category ? std::string_view(*live.category) : "All channels",
                               positions,
                               *catalog,
                               app.playback.now_playing->item.key.view(),
                               app.images.get(),
                               shown ? app.kept.channel_list_rows.largest_number : 0};
  const ChannelListAnswer answer = channel_list_window(input, app.playback.channel_filter);
  // Every frame the list is on screen counts as player activity.
  app.playback.last_activity = app.gui_time();
  if (answer.close) app.playback.player_menu.reset();
  // The chosen position is checked against the catalogue before it is used as an index.
  if (answer.chosen && *answer.chosen < catalog->live.items.size()) {
    // The Live TV list's selection follows the channel chosen here.
    app.list_state(Kind::Live).selected = *answer.chosen;
    const Item item = catalog->live.items[*answer.chosen];
    app.play_item(item, "");
    // Set after `play_item` so the channel list remains the open menu.
    app.playback.player_menu = PlayerMenu::ChannelList;
  }
}
