/*
 * Lays out the seasons and episodes of a series in its details window and turns a click into a
 * playable item. series_details reads the series' load state from app.catalogue.series_info and
 * shows a spinner or an error until it is ready. It then resolves the season with shown_season and
 * writes it back to app.catalogue.selected_season. The season chips sit in a horizontal scroll
 * area and the chosen season's episodes in a list that builds only visible rows. A click on an
 * episode becomes an EpisodeChoice built by episode_item and episode_subtitle.
 */
#include "ui/dialogs/series.hpp"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <limits>

#include "app/app.hpp"
#include "text/case_mapping.hpp"
#include "text/shown_text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/fonts.hpp"
#include "ui/widgets/interaction.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/panels.hpp"
#include "ui/widgets/spinner.hpp"
#include "ui/widgets/text_galley.hpp"
#include "ui/widgets/virtual_rows.hpp"

namespace {

constexpr float kEpisodeRowHeight = 50;
constexpr float kEpisodeRowSpacing = 4;
constexpr float kEpisodeListMaxHeight = 320;
// An episode's plot as its row's hover text: a provider's plot may fill pages, a hover text a few lines.
constexpr size_t kLongestHoverPlot = 1024;
constexpr float kChipHeight = 32;
constexpr float kChipSpacing = 8;
// chip_look adds only the fill and text colours to this base, so season_row_width measures with
// the base alone.
const ButtonLook kChipLookBase = [] {
  ButtonLook look;
  look.font_size = 13;
  look.rounding = 16;
  look.min_size = ImVec2(0, kChipHeight);
  look.padding = ImVec2(14, 6);
  return look;
}();

void paint_text(ImDrawList& painter, FontFamily family, float size, ImVec2 at, ImU32 colour, std::string_view text) {
  painter.AddText(font(family, size), size, at, colour, text.data(), text.data() + text.size());
}

ButtonLook chip_look(bool selected) {
  ButtonLook look = kChipLookBase;
  look.fill = selected ? palette::selection_fill : palette::raised_fill;
  look.text_colour = selected ? palette::text : palette::icon;
  return look;
}

// A click on a chip changes the chosen season.
void season_picker(const SeriesInfo& info, uint32_t& chosen) {
  // Selection is drawn from the season chosen at the start of the frame, so a click mid-loop never
  // highlights two chips in one frame.
  const uint32_t shown = chosen;
  for (size_t i = 0; i < info.seasons.size(); ++i) {
    const auto& [number, episodes] = info.seasons[i];
    if (i > 0) ImGui::SameLine(0, kChipSpacing);
    // The index ID keeps two chips with the same label, such as two entries with one season
    // number, from sharing an ID.
    ImGui::PushID(static_cast<int>(i));
    if (styled_button(season_chip_label(number, episodes.size()), chip_look(number == shown))) chosen = number;
    ImGui::PopID();
  }
}

float season_row_width(const SeriesInfo& info) {
  float width = 0;
  for (const auto& [number, episodes] : info.seasons)
    width += button_width(season_chip_label(number, episodes.size()), kChipLookBase) + kChipSpacing;
  return width;
}

void episode_row(const Episode& episode, std::optional<Episode>& clicked) {
  const float width = ImGui::GetContentRegionAvail().x;
  // The click is taken before the visibility test, so a clipped row keeps its ID and layout space;
  // only its painting is skipped.
  const Response row = click_area(ImGui::GetID("episode"), ImVec2(width, kEpisodeRowHeight));
  if (row.clicked) clicked = episode;
  if (!ImGui::IsRectVisible(row.min, row.max)) return;
  ImDrawList& painter = *ImGui::GetWindowDrawList();
  painter.AddRectFilled(row.min, row.max, row.hovered ? palette::raised_fill : palette::panel_fill, 10);
  const float centre_y = (row.min.y + row.max.y) / 2;

  char number[16];
  // %2u pads single digits to two characters so numbers 1 to 99 line up; the buffer has room for
  // any unsigned value.
  std::snprintf(number, sizeof number, "%2u", episode.episode_num);
  paint_text(painter, FontFamily::Monospace, kMonospaceSize, ImVec2(row.min.x + 16, centre_y - kMonospaceSize / 2),
             palette::accent, number);

  // The title gets the row width less 190, which leaves the number column on the left and the
  // duration and play mark on the right, on one line.
  auto title = text_galley(episode_title(episode), 14, palette::text, width - 190, 1);
  title->paint(painter, ImVec2(row.min.x + 52, centre_y - title->size.y / 2));

  if (!episode.duration.empty()) {
    ImFont* face = font(FontFamily::Proportional, 12.5f);
    const ImVec2 size = text_size(face, 12.5f, episode.duration);
    paint_text(painter, FontFamily::Proportional, 12.5f, ImVec2(row.max.x - 56 - size.x, centre_y - size.y / 2),
               palette::muted_text, episode.duration);
  }
  const char* play = "\xE2\x96\xB6";  // ▶
  const ImVec2 play_size = text_size(font(FontFamily::Proportional, 14), 14, play);
  paint_text(painter, FontFamily::Proportional, 14, ImVec2(row.max.x - 22 - play_size.x / 2, centre_y - play_size.y / 2),
             row.hovered ? palette::accent : palette::secondary_text, play);
  if (row.hovered && !episode.plot.empty()) hover_text(cut_text(episode.plot, kLongestHoverPlot));
}

// The episode clicked in this frame (the last one when several were).
std::optional<Episode> episode_list(const std::vector<Episode>& episodes) {
  std::optional<Episode> clicked;
  // Only the rows in view are built, so a long season costs only its visible rows; the index ID
  // keeps rows of repeated episodes apart.
  show_visible_rows(episodes.size(), kEpisodeRowHeight, kEpisodeRowSpacing, [&](size_t i) {
    ImGui::PushID(static_cast<int>(i));
    episode_row(episodes[i], clicked);
    ImGui::PopID();
  });
  return clicked;
}

void episodes_loading() {
  spinner(16, palette::accent);
  ImGui::SameLine(0, 10);
  label("Loading episodes\xE2\x80\xA6", TextStyle{kBodySize, palette::secondary_text});
}

}  // namespace

std::string episode_title(const Episode& episode) {
  if (!episode.title.empty()) return episode.title;
  return "Episode " + std::to_string(episode.episode_num);
}

std::string episode_name(const std::string& series_name, const Episode& episode) {
  char code[40];
  // Season 2 episode 5 gives S02E05, and season 12 episode 123 gives S12E123; the 40 bytes hold
  // two full unsigned numbers.
  std::snprintf(code, sizeof code, "S%02uE%02u", episode.season, episode.episode_num);
  return series_name + " \xC2\xB7 " + code;
}

Item episode_item(const Item& series, const Episode& episode) {
  Item item;
  item.key = episode.id.empty() ? episode.url : "episode:" + episode.id;
  item.kind = Kind::Series;
  item.name = episode_name(series.name, episode);
  item.logo = series.logo;
  item.group = series.group;
  item.url = episode.url;
  item.series_id = series.series_id;
  // The search key comes from the composed name, so it contains both the series name and the
  // SxxEyy code.
  item.search_key = full_lower_case(item.name);
  return item;
}

std::string episode_subtitle(const Episode& episode) {
  return "Season " + std::to_string(episode.season) + " \xC2\xB7 " + episode_title(episode);
}

std::string season_chip_label(uint32_t season, size_t episodes) {
  // Season 0 is labelled Specials; season 3 with 10 episodes gives "Season 3  ·  10".
  const std::string name = season == 0 ? "Specials" : "Season " + std::to_string(season);
  return name + "  \xC2\xB7  " + std::to_string(episodes);
}

std::optional<uint32_t> shown_season(const SeriesInfo& info, uint32_t chosen) {
  if (info.seasons.empty()) return std::nullopt;
  // A chosen number this series doesn't have, such as one left over from another series, falls
  // back to the first listed season, not the lowest number.
  for (const auto& season : info.seasons)
    if (season.first == chosen) return chosen;
  return info.seasons.front().first;
}

std::optional<EpisodeChoice> series_details(App& app, const Item& series) {
  if (!series.series_id) return std::nullopt;
  const auto found = app.catalogue.series_info.find(*series.series_id);
  // A series with no entry yet shows the same spinner as one that is still loading.
  if (found == app.catalogue.series_info.end() || found->second.is_loading()) {
    episodes_loading();
    return std::nullopt;
  }
  if (const std::string* error = found->second.error()) {
    wrapped_label("Couldn't load the episodes. " + *error, TextStyle{kBodySize, palette::danger});
    return std::nullopt;
  }
  const SeriesInfo& info = *found->second.ready_value();
  const std::optional<uint32_t> season = shown_season(info, app.catalogue.selected_season);
  if (!season) {
    wrapped_label("No episodes are available for this series yet.", TextStyle{kBodySize, palette::secondary_text});
    return std::nullopt;
  }
  // Writing the shown season back makes a fallback stick and keeps the chip highlight in step with
  // the list drawn below.
  app.catalogue.selected_season = *season;

  ScrollSettings chips;
  chips.id = "seasons";
  chips.vertical = false;
  chips.horizontal = true;
  const bool overflows = season_row_width(info) > ImGui::GetContentRegionAvail().x;
  // The area grows by the scrollbar's size plus 2 only when the chips overflow, so a row that fits
  // keeps the chips' height and a bar never covers them.
  chips.size = ImVec2(0, kChipHeight + (overflows ? ImGui::GetStyle().ScrollbarSize + 2 : 0));
  show_scroll_area(chips, [&] { season_picker(info, app.catalogue.selected_season); });
  add_space(8);

  // `shown_season` picked a season that is in the list; the last one of that number wins.
  const std::vector<Episode>* episodes = nullptr;
  for (const auto& [number, list] : info.seasons)
    if (number == *season) episodes = &list;
  ScrollSettings list;
  list.id = "episodes";
  // The list takes its rows' full height up to kEpisodeListMaxHeight and scrolls beyond that.
  list.size = ImVec2(0, std::min(kEpisodeListMaxHeight, rows_height(episodes->size(), kEpisodeRowHeight, kEpisodeRowSpacing)));
  std::optional<Episode> clicked;
  show_scroll_area(list, [&] { clicked = episode_list(*episodes); });
  if (!clicked) return std::nullopt;
  // The item and subtitle are built only for the clicked episode, once per click.
  return EpisodeChoice{episode_item(series, *clicked), episode_subtitle(*clicked)};
}
