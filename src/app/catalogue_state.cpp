// Installing and clearing the active playlist's catalogue with everything derived from it.
#include "app/catalogue_state.hpp"

namespace {

bool has_group(const Section& section, const std::string& name) {
  for (const std::string& group : section.groups)
    if (group == name) return true;
  return false;
}

}  // namespace

void CatalogueState::install(CatalogHandle next) {
  for (auto& [kind, state] : list_states) {
    const Section& section = section_of(*next, kind);
    if (state.category && !has_group(section, *state.category)) state.category.reset();
    if (state.selected && *state.selected >= section.items.size()) state.selected.reset();
  }
  top_rated.clear();
  for (Kind kind : {Kind::Movie, Kind::Series}) top_rated[kind] = top_rated_row(section_of(*next, kind).items);
  // A search typed in a large catalogue then scans one contiguous text instead of every item.
  search_indexes.clear();
  for (Kind kind : {Kind::Live, Kind::Movie, Kind::Series})
    search_indexes[kind] = build_search_index(section_of(*next, kind).items);
  catalog = std::move(next);
  generation += 1;
  load_error.reset();
}

void CatalogueState::clear() {
  catalog.reset();
  generation += 1;
  top_rated.clear();
  loading.reset();
  load_error.reset();
  list_states.clear();
  list_cache.clear();
  search_indexes.clear();
  series_info.clear();
  movie_info.clear();
  guide.clear();
  selected_season = 0;
}
