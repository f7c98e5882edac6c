// The filtered item lists the screens draw, cached per (kind, all-categories) because they are asked
// for several times in every frame.
#include <algorithm>
#include <utility>

#include "app/app.hpp"
#include "app/lists/list_filter.hpp"
#include "app/lists/search_text.hpp"

namespace {

// The search index of `shown`'s section when `shown` is the installed catalogue.
const SearchIndex* search_index_of(const App& app, const Catalog& shown, Kind kind) {
  // An index is used only for the installed catalogue, and only when its ends match the section's
  // item count; otherwise callers scan the items directly.
  if (&shown != app.catalogue.catalog.get()) return nullptr;
  const auto found = app.catalogue.search_indexes.find(kind);
  if (found == app.catalogue.search_indexes.end() || found->second.ends.size() != section_of(shown, kind).items.size()) return nullptr;
  return &found->second;
}

}  // namespace

ListState& App::list_state(Kind kind) { return catalogue.list_states[kind]; }

PositionsHandle App::filtered_items(const Catalog& shown, Kind kind, bool all_categories) {
  // The cache keeps one entry for each kind and all-categories flag. It is reused only when the
  // catalogue generation and category are the same.
  std::string wanted_search = search_text(navigation.search);
  std::optional<std::string> category;
  if (!all_categories) category = list_state(kind).category;
  auto key = std::make_pair(kind, all_categories);
  const std::vector<Item>& items = section_of(shown, kind).items;
  const SearchIndex* index = search_index_of(*this, shown, kind);
  PositionsHandle positions;
  if (auto found = catalogue.list_cache.find(key); found != catalogue.list_cache.end()) {
    const ListCacheEntry& entry = found->second;
    if (entry.generation == catalogue.generation && entry.category == category) {
      if (entry.search == wanted_search) return entry.positions;
      // A search that contains the previous one (a letter typed) only narrows the previous result.
      if (wanted_search.find(entry.search) != std::string::npos) {
        positions = std::make_shared<const Positions>(
            index ? narrow_by_index(*entry.positions, *index, wanted_search)
                  : narrow_by_search(*entry.positions, items, wanted_search));
      }
    }
  }
  if (!positions) {
    // The index serves only a non-empty search with no category and no NUL character; everything
    // else filters the items.
    const bool indexed = index && !category && !wanted_search.empty() && wanted_search.find('\0') == std::string::npos;
    positions = std::make_shared<const Positions>(indexed ? search_index_positions(*index, wanted_search)
                                                          : filter_item_indices(items, category, wanted_search));
  }
  // Stored whether reused, narrowed or built fresh, so an identical request in the next frame
  // returns at once.
  catalogue.list_cache.insert_or_assign(key, ListCacheEntry{std::move(category), catalogue.generation, std::move(wanted_search), positions});
  return positions;
}

PositionsHandle App::channel_list_items(const Catalog& shown) {
  PositionsHandle source = filtered_items(shown, Kind::Live, false);
  ChannelListRows& rows = kept_.channel_list_rows;
  if (!source) return nullptr;
  // The same source handle and the same typed text return the kept rows untouched.
  if (rows.positions && rows.source == source && rows.typed == playback.channel_filter) return rows.positions;
  std::string needle = search_text(playback.channel_filter);
  // Narrowing from the kept rows requires the same source list and a needle that contains the
  // previous one.
  const bool narrows = rows.positions && rows.source == source && needle.find(rows.needle) != std::string::npos;
  if (needle.empty()) {
    // An empty filter shares the source handle itself instead of copying it.
    rows.positions = source;
  } else {
    // A letter typed only narrows the rows already found.
    const Positions& from = narrows ? *rows.positions : *source;
    const SearchIndex* index = search_index_of(*this, shown, Kind::Live);
    rows.positions = std::make_shared<const Positions>(index ? narrow_by_index(from, *index, needle)
                                                             : narrow_by_search(from, shown.live.items, needle));
  }
  rows.largest_number = largest_number(shown.live.items, *rows.positions);
  rows.source = std::move(source);
  rows.typed = playback.channel_filter;
  rows.needle = std::move(needle);
  // Counts rebuilds of the rows only.
  ++rows.computations;
  return rows.positions;
}

uint32_t App::live_list_largest_number(const Catalog& shown, const PositionsHandle& positions) {
  if (!positions) return 0;
  // Kept per positions handle, so a newly filtered list recomputes it.
  return kept_.live_list_largest_number.get(positions, [&] { return largest_number(shown.live.items, *positions); });
}

std::vector<std::pair<Kind, PositionsHandle>> search_lists(App& app, const Catalog& shown,
                                                           std::initializer_list<Kind> kinds) {
  std::vector<std::pair<Kind, PositionsHandle>> out;
  // Every kind is filtered across all categories, ignoring the category chosen for its list.
  for (Kind kind : kinds) out.emplace_back(kind, app.filtered_items(shown, kind, true));
  return out;
}
