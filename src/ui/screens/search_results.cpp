/*
 * Draws Home's search results for the top bar's text. search_results runs search_lists over the
 * three kinds, then shows an empty state when every kind found nothing, or otherwise draws
 * search_section in a scroll area. Each kind with matches gets a header whose "See all" clears the
 * category and opens that kind's browse screen. Live matches show as at most kSearchChannelRows
 * rows; movies and series show as a strip of at most kSearchPosterCards cards. `found` holds
 * positions into the section's items.
 */
#include "ui/screens/search_results.hpp"

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <span>
#include <unordered_set>
#include <utility>

#include "app/app.hpp"
#include "app/lists/list_filter.hpp"
#include "text/count_text.hpp"
#include "text/white_space.hpp"
#include "ui/widgets/card_strip.hpp"
#include "ui/widgets/cards.hpp"
#include "ui/widgets/empty_state.hpp"
#include "ui/widgets/headers.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/panels.hpp"
#include "ui/widgets/rows.hpp"
#include "ui/widgets/screen_title.hpp"

namespace {

constexpr float kCardWidth = 130;
constexpr float kCardSpacing = 16;
constexpr float kSectionSpace = 18;

// Gives each poster kind its own strip id; live results never reach a strip.
const char* strip_id(Kind kind) { return kind == Kind::Movie ? "search##movies" : "search##series"; }

void channel_results(App& app, const Section& section, const Positions& found,
                     const std::unordered_set<std::string>& favourites) {
  std::optional<std::pair<size_t, ItemAction>> acted;
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, kItemRowSpacing));
  // Only the shown positions go into the span, so the number width fits the rows actually drawn.
  const size_t shown = std::min(found.size(), kSearchChannelRows);
  const std::span<const size_t> rows(found.data(), shown);
  const uint32_t widest = largest_number(section.items, rows);
  for (size_t i = 0; i < shown; ++i) {
    const Item& item = section.items[found[i]];
    ImGui::PushID(static_cast<int>(i));
    if (auto action = item_row(app.images.get(), item, false, favourites.contains(item.key), true, widest))
      acted = {found[i], *action};
    ImGui::PopID();
  }
  ImGui::PopStyleVar();
  // Acting only after every row is drawn means at most one action per frame: the last row that
  // reported one.
  if (!acted) return;
  const Item item = section.items[acted->first];
  app.item_action(item, acted->second, true);
}

void poster_results(App& app, Kind kind, const Section& section, const Positions& found,
                    const std::unordered_set<std::string>& favourites) {
  const size_t shown = std::min(found.size(), kSearchPosterCards);
  std::optional<size_t> clicked;
  const ImVec2 card_size(kCardWidth, poster_card_height(kCardWidth));
  card_strip(CardStripSettings{strip_id(kind), shown, card_size, kCardSpacing}, [&](size_t i) {
    const Item& item = section.items[found[i]];
    if (poster_card(app.images.get(), item, kCardWidth, favourites.contains(item.key))) clicked = found[i];
  });
  if (clicked) app.open_details(section.items[*clicked]);
}

void search_section(App& app, const Catalog& shown, const std::vector<std::pair<Kind, PositionsHandle>>& results) {
  const std::unordered_set<std::string>& favourites = app.favourite_item_keys();
  for (const auto& [kind, found] : results) {
    // A kind is skipped when its handle is null or it found nothing, so its header does not appear
    // either.
    if (!found || found->empty()) continue;
    // Pushing the kind keeps the identical "See all" links of different sections apart.
    ImGui::PushID(static_cast<int>(kind));
    if (section_header(search_section_title(kind, found->size()), "See all")) {
      // Clears the category choice before switching screens, so "See all" shows the whole kind
      // rather than a previously chosen category.
      choose_category(app.list_state(kind), std::nullopt);
      app.navigation.screen = Screen::browse(kind);
    }
    const Section& section = section_of(shown, kind);
    if (kind == Kind::Live) {
      channel_results(app, section, *found, favourites);
    } else {
      poster_results(app, kind, section, *found, favourites);
    }
    add_space(kSectionSpace);
    ImGui::PopID();
  }
}

}  // namespace

// Given the count of all matches, which can be larger than the number of rows or cards shown.
std::string search_section_title(Kind kind, size_t count) {
  return std::string(kind_title(kind)) + "  \xC2\xB7  " + format_count(count);
}

void search_results(App& app, const Catalog& shown) {
  // Trimmed only for the empty-state message; the search itself reads the navigation text through
  // search_lists.
  const std::string typed(trim_white_space(app.navigation.search));
  const auto results = search_lists(app, shown, {Kind::Live, Kind::Movie, Kind::Series});
  // Counts as nothing found only when every kind's handle is null or empty.
  const bool none = std::all_of(results.begin(), results.end(),
                                [](const auto& result) { return !result.second || result.second->empty(); });
  if (none) {
    empty_state("\xF0\x9F\x94\x8D", "Nothing matches \xE2\x80\x9C" + typed + "\xE2\x80\x9D",
                "Check the spelling, or try a shorter word.");
    return;
  }
  ScrollSettings settings;
  settings.id = "search results";
  show_scroll_area(settings, [&] { search_section(app, shown, results); });
}
