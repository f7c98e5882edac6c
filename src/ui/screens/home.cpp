/*
 * Draws the home screen from top to bottom inside one scroll area. Each element reads the App and
 * the shown catalogue while drawing. Clicks are gathered in locals and acted on after the row or
 * loop that drew them, either by switching navigation.screen or by calling an App method such as
 * play_item or open_details. The functions after the anonymous namespace hold the text and choice
 * rules (greeting, date line, notice text, click kind, row title, chip list) apart from the
 * drawing, so they can be checked on their own.
 */
#include "ui/screens/home.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <unordered_set>

#include "app/app.hpp"
#include "app/lists/list_filter.hpp"
#include "platform/build_config.hpp"
#include "text/count_text.hpp"
#include "text/ascii_case.hpp"
#include "ui/screens/player_banner_actions.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/card_frame.hpp"
#include "ui/widgets/card_strip.hpp"
#include "ui/widgets/cards.hpp"
#include "ui/widgets/headers.hpp"
#include "ui/widgets/interaction.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/panels.hpp"
#include "ui/widgets/posters.hpp"
#include "ui/widgets/screen_title.hpp"
#include "ui/widgets/text_format.hpp"
#include "ui/widgets/text_galley.hpp"

namespace {

// Seconds per day; the divisor that turns the time left into whole days.
constexpr int64_t kDay = 86'400;
constexpr int64_t kNoticeAhead = 691'200;  // 8 days
constexpr size_t kChipLimit = 30;
// A saved card's picture takes its top 112 pixels; the name and caption lines are painted at 120
// and 139.
constexpr float kSavedCardWidth = 200;
constexpr float kSavedCardHeight = 158;
constexpr float kTopRatedCardWidth = 140;

// Indexed by LocalTime's weekday clamped to 0..6, with Sunday at 0.
constexpr std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
// Indexed by the month clamped to 1..12, minus one.
constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};

// Paints straight onto the draw list without taking layout space; callers reserve the space first
// with click_area.
void paint_text(ImDrawList& painter, float size, ImVec2 at, ImU32 colour, std::string_view text,
                FontFamily family = FontFamily::Proportional) {
  painter.AddText(font(family, size), size, at, colour, text.data(), text.data() + text.size());
}

// --- count tiles ---

bool count_tile(float width, std::string_view icon, const std::string& number, const std::string& caption) {
  // The icon pushed as the id scope keeps each tile's "tile" id distinct, since all three tiles
  // use the same label.
  ImGui::PushID(icon.data(), icon.data() + icon.size());
  const Response tile = click_area(ImGui::GetID("tile"), ImVec2(width, 92));
  ImGui::PopID();
  ImDrawList& painter = *ImGui::GetWindowDrawList();
  painter.AddRectFilled(tile.min, tile.max, tile.hovered ? palette::raised_fill : palette::window_fill, 14);
  painter.AddRect(tile.min, tile.max, tile.hovered ? palette::button : palette::stroke, 14, 0, 1);
  // The disc sits 42 pixels in from the left. The number is drawn above the vertical centre and
  // the caption below it, both starting 78 pixels in, and the caption is limited to the width less
  // 100.
  const float centre_y = (tile.min.y + tile.max.y) / 2;
  const ImVec2 disc(tile.min.x + 42, centre_y);
  painter.AddCircleFilled(disc, 22, palette::highlight_fill);
  const ImVec2 icon_size = text_size(FontFamily::Proportional, 18, icon);
  paint_text(painter, 18, ImVec2(disc.x - icon_size.x / 2, disc.y - icon_size.y / 2), palette::accent, icon);
  const ImVec2 number_size = text_size(FontFamily::Proportional, 25, number);
  paint_text(painter, 25, ImVec2(tile.min.x + 78, centre_y - 12 - number_size.y / 2), palette::text, number);
  text_galley(caption, 13, palette::secondary_text, width - 100, 1)
      ->paint(painter, ImVec2(tile.min.x + 78, centre_y + 6));
  return tile.clicked;
}

void catalog_counts(App& app, const Catalog& shown) {
  // The three tiles share the row less two 16-pixel gaps, and each is never narrower than 150.
  // Example: 800 pixels available gives (800 - 32) / 3 = 256 each. Below 482 pixels available, the
  // three tiles need more than the space.
  const float width = std::max((ImGui::GetContentRegionAvail().x - 32) / 3, 150.0f);
  struct Tile {
    const char* icon;
    const Section* section;
    const char* noun;
    Kind kind;
  };
  const Tile tiles[] = {{kind_glyph(Kind::Live), &shown.live, "channels", Kind::Live},
                        {kind_glyph(Kind::Movie), &shown.movies, "movies", Kind::Movie},
                        {kind_glyph(Kind::Series), &shown.series, "series", Kind::Series}};
  bool first = true;
  for (const Tile& tile : tiles) {
    if (!first) ImGui::SameLine(0, 16);
    first = false;
    // The big number counts the section's items, and the caption counts its groups.
    const std::string caption = std::string(tile.noun) + " \xC2\xB7 " + std::to_string(tile.section->groups.size()) +
                                " categories";
    if (count_tile(width, tile.icon, format_count(tile.section->items.size()), caption))
      app.navigation.screen = Screen::browse(tile.kind);
  }
}

// --- account notice ---

void account_notice(App& app, const std::string& text) {
  // The text is centred vertically on the 36-pixel button row, and the renew button is pushed to
  // the row's right end.
  FrameLook look;
  look.margin_x = look.margin_y = 14;
  look.fill = palette::highlight_fill;
  look.outline = palette::button;
  look.rounding = 12;
  look.full_width = true;
  show_frame(look, [&] {
    const float row_top = ImGui::GetCursorPosY();
    const float button_height = 36;
    const ImVec2 text_extent = text_size(FontFamily::Bold, kBodySize, text);
    // Example: text 18 pixels high moves down (36 - 18) / 2 = 9; text taller than the button is
    // not moved up.
    ImGui::SetCursorPosY(row_top + std::max(0.0f, (button_height - text_extent.y) / 2));
    label(text, TextStyle{kBodySize, palette::text, FontFamily::Bold});
    // "Renew on WhatsApp" at the right end of the row.
    const float renew_width = button_width("Renew on WhatsApp", primary_button_look());
    ImGui::SameLine();
    // The gap is the space left over minus the button's width and is never negative, so a long
    // text leaves the button straight after it.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, ImGui::GetContentRegionAvail().x - renew_width));
    ImGui::SetCursorPosY(row_top);
    // The link comes from the build configuration.
    if (primary_button("Renew on WhatsApp")) app.open_link(std::string(build_config::support_chat_url()));
  });
}

// --- rows of saved entries ---

const char* kind_word(Kind kind) {
  // Caption for saved entries without a subtitle; the return after the switch covers values
  // outside the three kinds.
  switch (kind) {
    case Kind::Live: return "channel";
    case Kind::Movie: return "movie";
    case Kind::Series: return "series";
  }
  return "";
}

Response saved_card(ImageCache* images, const Saved& entry, const std::string& caption) {
  // The click area is taken even for an off-screen card, so the strip's layout stays the same;
  // only the painting is skipped.
  const Response card = click_area(ImGui::GetID("card"), ImVec2(kSavedCardWidth, kSavedCardHeight));
  if (!rect_visible(card.min, card.max)) return card;
  ImDrawList& painter = *ImGui::GetWindowDrawList();
  const ImVec2 picture_max(card.min.x + kSavedCardWidth, card.min.y + 112);
  // Channel logos are fitted whole on their tile; posters and stills are cropped to fill it.
  poster_image(images, card.min, picture_max, entry.item.logo, entry.item.name, 10, entry.item.kind == Kind::Live);
  // On hover the picture is darkened and gets a centred play disc and an outline in the button
  // colour.
  if (card.hovered) {
    painter.AddRectFilled(card.min, picture_max, IM_COL32(0, 0, 0, 80), 10);
    const ImVec2 centre((card.min.x + picture_max.x) / 2, (card.min.y + picture_max.y) / 2);
    painter.AddCircleFilled(centre, 20, palette::button);
    const ImVec2 mark = text_size(FontFamily::Proportional, 15, "\xE2\x96\xB6");
    paint_text(painter, 15, ImVec2(centre.x + 2 - mark.x / 2, centre.y - mark.y / 2), IM_COL32_WHITE, "\xE2\x96\xB6");
    painter.AddRect(card.min, picture_max, palette::button, 10, 0, 2);
  }
  text_galley(entry.item.name, 14, palette::text, kSavedCardWidth, 1)->paint(painter, ImVec2(card.min.x + 2, card.min.y + 120));
  text_galley(caption, 12, palette::muted_text, kSavedCardWidth, 1)->paint(painter, ImVec2(card.min.x + 2, card.min.y + 139));
  return card;
}

// One horizontally scrolling row of saved entries; a click plays or opens details after the row.
void saved_row(App& app, const char* id, const std::vector<Saved>& entries) {
  // The play or details action waits until card_strip has returned, so the App's row is not
  // changed while entries is being walked.
  std::optional<Saved> play;
  std::optional<Item> details;
  card_strip(CardStripSettings{id, entries.size(), ImVec2(kSavedCardWidth, kSavedCardHeight), 14}, [&](size_t i) {
    const Saved& entry = entries[i];
    // Falls back to the kind word when the entry has no subtitle.
    const std::string caption = entry.subtitle.empty() ? kind_word(entry.item.kind) : entry.subtitle;
    if (saved_card(app.images.get(), entry, caption)) {
      if (saved_click(entry.item) == SavedClick::Play) {
        play = entry;
      } else {
        details = entry.item;
      }
    }
  });
  if (play) app.play_item(play->item, play->subtitle);
  if (details) app.open_details(*details);
}

// --- top rated ---

void top_rated_row(App& app, const Section& section, Kind kind, const Positions& positions) {
  // The caller skips empty position lists, so front() always has an element here. The row's title
  // depends on the first item's rating.
  const std::string title = top_rated_title(kind, section.items[positions.front()]);
  const std::string word = ascii_lowercase(kind_title(kind));
  if (section_header(title, "All " + word)) app.navigation.screen = Screen::browse(kind);
  std::optional<Item> details;
  const std::unordered_set<std::string>& favourites = app.favourite_item_keys();
  const ImVec2 card_size(kTopRatedCardWidth, poster_card_height(kTopRatedCardWidth));
  // The title doubles as the strip's id, which keeps the movie and series rows distinct.
  card_strip(CardStripSettings{title.c_str(), positions.size(), card_size, 16}, [&](size_t i) {
    const Item& item = section.items[positions[i]];
    if (poster_card(app.images.get(), item, kTopRatedCardWidth, favourites.contains(item.key))) details = item;
  });
  if (details) app.open_details(*details);
}

// --- categories ---

void home_categories(App& app, const Section& live) {
  // Chips flow left to right and wrap when the next button's right edge would pass the region's
  // right edge. Example: with the cursor at x 900, a 120-pixel chip and a right edge of 1000, 900
  // + 120 > 1000, so the chip starts a new line.
  const std::vector<CategoryPair> chips = home_category_chips(live);
  ButtonLook look;
  look.font_size = 13;
  look.text_colour = palette::icon;
  look.fill = palette::window_fill;
  look.outline = palette::stroke;
  look.rounding = 16;
  const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
  // 8-pixel spacing in both directions for the chip grid, restored by the PopStyleVar after the
  // loop.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8, 8));
  std::optional<std::string> chosen;
  for (size_t i = 0; i < chips.size(); ++i) {
    const std::string text = chips[i].first + "   " + std::to_string(chips[i].second);
    const float width = button_width(text, look);
    if (i > 0) {
      ImGui::SameLine();
      if (ImGui::GetCursorScreenPos().x + width > right) ImGui::NewLine();
    }
    // Index-based ids keep each button distinct even if two chip labels match.
    ImGui::PushID(static_cast<int>(i));
    if (styled_button(text, look)) chosen = chips[i].first;
    ImGui::PopID();
  }
  ImGui::PopStyleVar();
  if (chosen) {
    // The chosen group is set in the Live list's state before the screen switches, so Live browse
    // opens on that category.
    choose_category(app.list_state(Kind::Live), *chosen);
    app.navigation.screen = Screen::browse(Kind::Live);
  }
}

void home_content(App& app, const Catalog& shown) {
  const int64_t now = app.services.unix_now();
  const Playlist* active = app.active_playlist();
  const std::optional<LocalTime> today = app.local_time(now);
  // Seconds above 59 are clamped, so the sum stays within 0..86,399. Without a local time it is 0,
  // which greets "Good evening".
  const int seconds_of_day = today ? today->hour * 3600 + today->minute * 60 + std::min(today->second, 59) : 0;

  label(greeting(seconds_of_day), TextStyle{28, palette::text, FontFamily::Bold});
  // The date line is empty when no local time is available.
  cut_label(today ? home_date_line(*today, active != nullptr ? shown_name(active->name) : "") : std::string(),
            TextStyle{kBodySize, palette::secondary_text}, ImGui::GetContentRegionAvail().x);

  add_space(18);
  catalog_counts(app, shown);
  add_space(18);

  // The notice is considered only for an active playlist whose account has an expiry.
  if (active != nullptr && active->account && active->account->expires) {
    if (std::optional<std::string> notice = account_notice_text(*active->account->expires, now)) {
      account_notice(app, *notice);
      add_space(12);
    }
  }

  show_player_banner(app, false);

  // Kept between frames; a click in a row changes the library only after the row has been drawn.
  const std::vector<Saved>& recent = app.home_recent_row();
  if (!recent.empty()) {
    add_space(10);
    if (section_header("Continue watching", "History")) app.navigation.screen = Screen{Screen::Recent};
    saved_row(app, "recent-row", recent);
  }
  const std::vector<Saved>& favourites = app.home_favourites_row();
  if (!favourites.empty()) {
    add_space(14);
    if (section_header("Your favorites", "All favorites")) app.navigation.screen = Screen{Screen::Favorites};
    saved_row(app, "fav-row", favourites);
  }

  // The movie row comes before the series row; a kind with no list, or an empty one, is skipped.
  for (const Kind kind : {Kind::Movie, Kind::Series}) {
    auto found = app.catalogue.top_rated.find(kind);
    if (found == app.catalogue.top_rated.end() || found->second.empty()) continue;
    const Section& section = section_of(shown, kind);
    // Positions are built for this catalogue; a stale list is skipped rather than read out of range.
    if (std::any_of(found->second.begin(), found->second.end(), [&](size_t p) { return p >= section.items.size(); }))
      continue;
    add_space(14);
    top_rated_row(app, section, kind, found->second);
  }

  // The categories section appears only when the live section has groups.
  if (!shown.live.groups.empty()) {
    add_space(18);
    if (section_header("Live TV categories", "Browse live TV")) app.navigation.screen = Screen::browse(Kind::Live);
    home_categories(app, shown.live);
  }
  add_space(30);
}

}  // namespace

std::string greeting(int seconds_of_day) {
  // The bounds are seconds since midnight: 18,000 is 05:00, 43,200 is 12:00 and 64,800 is 18:00,
  // each lower bound inclusive.
  if (seconds_of_day >= 18'000 && seconds_of_day < 43'200) return "Good morning";
  if (seconds_of_day >= 43'200 && seconds_of_day < 64'800) return "Good afternoon";
  return "Good evening";
}

std::string home_date_line(const LocalTime& today, std::string_view playlist_name) {
  // Clamping keeps out-of-range fields inside the arrays; for example, month 0 shows January.
  const char* weekday = kWeekdays[static_cast<size_t>(std::clamp(today.weekday, 0, 6))];
  const char* month = kMonths[static_cast<size_t>(std::clamp(today.month, 1, 12) - 1)];
  std::string day = std::to_string(today.day);
  if (day.size() < 2) day.insert(0, " ");  // "%e" pads with a blank
  // An empty playlist name still leaves the separator at the end of the line.
  return std::string(weekday) + " " + day + " " + month + "  \xC2\xB7  " + std::string(playlist_name);
}

std::optional<std::string> account_notice_text(int64_t expires, int64_t now) {
  // The subtraction is checked for overflow before left is used.
  int64_t left = 0;
  if (__builtin_sub_overflow(expires, now, &left)) {
    // Beyond the 64-bit range either way: far in the future shows nothing, far in the past has ended.
    if (expires > now) return std::nullopt;
    return "Your subscription has ended.";
  }
  if (left >= kNoticeAhead) return std::nullopt;
  // Examples: left 90,000 gives 1 day, so "ends in 1 day (date)". Left -3,600 truncates to 0, so
  // the hour just past still reads "ends today". Left -90,000 gives -1, so "has ended".
  const int64_t days = left / kDay;  // truncates toward zero
  if (days < 0) return "Your subscription has ended.";
  if (days == 0) return "Your subscription ends today.";
  return "Your subscription ends in " + std::to_string(days) + " day" + (days == 1 ? "" : "s") + "  (" +
         format_date(expires) + ").";
}

SavedClick saved_click(const Item& item) {
  // Live channels always play. Other kinds play only when they have both a non-empty address and a
  // series id, so a movie without a series id opens its details.
  if (item.kind == Kind::Live) return SavedClick::Play;
  if (item.url.empty() || !item.series_id) return SavedClick::Details;
  return SavedClick::Play;
}

std::string top_rated_title(Kind kind, const Item& first) {
  // rating_key of the first item decides the title for the whole row.
  if (rating_key(first.rating) > 0) return "Top rated " + ascii_lowercase(kind_title(kind));
  return kind_title(kind);
}

std::vector<CategoryPair> home_category_chips(const Section& live) {
  std::vector<CategoryPair> pairs = category_pairs(live);
  sort_categories_by_count(pairs);
  if (pairs.size() > kChipLimit) pairs.resize(kChipLimit);
  return pairs;
}

void home_screen(App& app, const Catalog& shown) {
  ScrollSettings settings;
  settings.id = "##home";
  // The "##" prefix makes the id hidden in ImGui, so no label text is shown.
  show_scroll_area(settings, [&] { home_content(app, shown); });
}
