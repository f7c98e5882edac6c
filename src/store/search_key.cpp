/*
 * Fills the search keys of catalogue items and of saved entries, each call using one
 * SearchKeyMaker so that one case map serves every name. Catalogue keys are packed into one
 * TextArena, while each saved key gets a block of its own.
 */
#include "store/search_key.hpp"

#include "text/case_mapping.hpp"

namespace {

void fill_items(SearchKeyMaker& maker, TextArena& arena, std::vector<Item>& items) {
  for (Item& item : items) item.search_key = maker.key_of(item.name, arena);
}

void fill_saved(SearchKeyMaker& maker, std::vector<Saved>& entries) {
  for (Saved& entry : entries) entry.item.search_key = SharedText(maker.lower(entry.item.name));
}

}  // namespace

struct SearchKeyMaker::State {
  LowerCaser caser;
};

SearchKeyMaker::SearchKeyMaker() : state_(std::make_unique<State>()) {}
SearchKeyMaker::~SearchKeyMaker() = default;

std::string_view SearchKeyMaker::lower(std::string_view name) { return state_->caser.lower(name); }

SharedText SearchKeyMaker::key_of(const SharedText& name, TextArena& arena) {
  const std::string_view key = lower(name);
  // A name that is already lower case, such as "news", is shared by reference. Any other key is
  // copied out of the reused buffer into the arena before the next call to lower overwrites it.
  return key == name.view() ? name : arena.make(key);
}

void Catalog::fill_search_keys() {
  SearchKeyMaker maker;
  TextArena arena;
  fill_items(maker, arena, live.items);
  fill_items(maker, arena, movies.items);
  fill_items(maker, arena, series.items);
}

void fill_saved_search_keys(Store& store) {
  SearchKeyMaker maker;
  fill_saved(maker, store.favorites);
  fill_saved(maker, store.recent);
}
