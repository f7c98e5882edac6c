// The filtered item lists the screens draw, cached per (kind, all-categories) because they are asked
// for several times in every frame.
#include <utility>

#include "app/app.hpp"
#include "app/list_filter.hpp"
#include "app/search_text.hpp"

// operator[] default-constructs a ListState for a kind not seen before.
ListState& App::list_state(Kind kind) { return list_states[kind]; }

PositionsHandle App::filtered_items(const Catalog& shown, Kind kind, bool all_categories) {
  std::string wanted_search = search_text(search);
  std::optional<std::string> category;
  // With all_categories the category filter stays empty, so that list ignores the kind's chosen
  // category.
  if (!all_categories) category = list_state(kind).category;
  auto key = std::make_pair(kind, all_categories);
  if (auto found = list_cache.find(key); found != list_cache.end()) {
    const ListCacheEntry& entry = found->second;
    // A hit needs all three to match: a new catalogue generation, a changed category or a changed
    // search text rebuilds the list.
    if (entry.generation == generation && entry.category == category && entry.search == wanted_search)
      return entry.positions;
  }
  auto positions =
      std::make_shared<const Positions>(filter_item_indices(section_of(shown, kind).items, category, wanted_search));
  // One entry per (kind, all_categories) key: the rebuilt list replaces the old one, which callers
  // still holding its shared handle keep.
  list_cache.insert_or_assign(key, ListCacheEntry{std::move(category), generation, std::move(wanted_search), positions});
  return positions;
}

std::vector<std::pair<Kind, PositionsHandle>> search_lists(App& app, const Catalog& shown,
                                                           std::initializer_list<Kind> kinds) {
  std::vector<std::pair<Kind, PositionsHandle>> out;
  for (Kind kind : kinds) out.emplace_back(kind, app.filtered_items(shown, kind, true));
  return out;
}
