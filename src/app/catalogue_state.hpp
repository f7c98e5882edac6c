#pragma once
// The active playlist's catalogue and every value derived from it, which change together: a catalogue is
// installed with `install` and removed with `clear`, and nothing else replaces `catalog` or moves
// `generation`.
//
// What derived values key on: a value derived from the catalogue keys on `generation`, which moves with
// every install and every clear (the filtered lists; the in-player channel rows narrow one of those and
// key on the list they narrowed). A value derived from the library keys on the App's `LibraryStamp`.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/fetch_state.hpp"
#include "app/lists/list_filter.hpp"
#include "app/lists/list_order.hpp"
#include "app/lists/list_state.hpp"
#include "provider/detail_records.hpp"
#include "provider/progress.hpp"
#include "store/model.hpp"

using PositionsHandle = std::shared_ptr<const Positions>;

// The running playlist load.
struct LoadingState {
  double started = 0;                  // monotonic clock
  ProgressHandle progress;             // written by the loader thread
  bool background = false;             // a catalogue is on screen while the load runs
  uint64_t load_seq = 0;
};

// A cached filtered list and what it was built for.
struct ListCacheEntry {
  std::optional<std::string> category;
  uint64_t generation = 0;
  std::string search;
  PositionsHandle positions;
};

struct GuideSlot {
  FetchState<std::vector<GuideEntry>> state = FetchState<std::vector<GuideEntry>>::loading();
  double stamp = 0;  // monotonic: request time while loading, arrival time after
};

struct CatalogueState {
  CatalogHandle catalog;
  uint64_t generation = 0;
  std::map<Kind, Positions> top_rated;
  std::optional<LoadingState> loading;
  std::optional<std::string> load_error;
  std::map<Kind, ListState> list_states;
  std::map<std::pair<Kind, bool>, ListCacheEntry> list_cache;
  std::map<Kind, SearchIndex> search_indexes;  // of `catalog`, made when it is installed
  std::unordered_map<uint64_t, FetchState<SeriesInfo>> series_info;
  std::unordered_map<uint64_t, FetchState<MovieInfo>> movie_info;
  std::unordered_map<uint64_t, GuideSlot> guide;
  uint32_t selected_season = 0;

  // Shows `next` (a load delivered it): its Home rows and search indexes are made, list states keep
  // only the category and row that still exist, and a load error is forgotten. Details and guides stay
  // (a refresh of the same playlist).
  void install(CatalogHandle next);
  // No catalogue: every value derived from the last one goes, and so do the load and its error.
  void clear();
};
