/*
 * Orders lists by the program's own rules. Ratings read through read_rating rank items for the
 * top-rated row. Live categories pair each group with its count and sort by count. Both sorts are
 * stable, so ties keep their catalogue or group order.
 */
#include "app/lists/list_order.hpp"

#include <algorithm>

#include "app/lists/rating.hpp"

const Section& section_of(const Catalog& catalog, Kind kind) {
  switch (kind) {
    case Kind::Live: return catalog.live;
    case Kind::Movie: return catalog.movies;
    case Kind::Series: return catalog.series;
  }
  // This is reached only for a Kind outside the three cases, and falls back to live.
  return catalog.live;
}

float rating_key(std::string_view rating) { return read_rating(rating).value_or(0.0f); }

Positions top_rated_candidates(const std::vector<Item>& items) {
  Positions out;
  for (size_t i = 0; i < items.size(); ++i)
    if (rating_key(items[i].rating) > 0.0f) out.push_back(i);
  return out;
}

void sort_by_rating(Positions& positions, const std::vector<Item>& items) {
  std::stable_sort(positions.begin(), positions.end(), [&items](size_t a, size_t b) {
    return rating_key(items[a].rating) > rating_key(items[b].rating);
  });
}

Positions top_rated_row(const std::vector<Item>& items) {
  Positions row = top_rated_candidates(items);
  if (row.empty()) {
    // Example: 5 unrated items give 0..4, and 40 unrated items give 0..17.
    for (size_t i = 0; i < std::min(items.size(), kTopRatedRowLength); ++i) row.push_back(i);
    return row;
  }
  // The candidates are ascending, so equal ratings stay in catalogue order; sorting before
  // truncating keeps the 18 highest.
  if (row.size() >= 2) sort_by_rating(row, items);
  if (row.size() > kTopRatedRowLength) row.resize(kTopRatedRowLength);
  return row;
}

std::vector<CategoryPair> category_pairs(const Section& section) {
  std::vector<CategoryPair> pairs;
  const size_t n = std::min(section.groups.size(), section.counts.size());
  pairs.reserve(n);
  for (size_t i = 0; i < n; ++i) pairs.emplace_back(section.groups[i], section.counts[i]);
  return pairs;
}

void sort_categories_by_count(std::vector<CategoryPair>& pairs) {
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const CategoryPair& a, const CategoryPair& b) { return a.second > b.second; });
}
