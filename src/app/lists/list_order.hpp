#pragma once
// The program's own list orders: top-rated rows by the provider's free-text rating, and live
// categories by channel count.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/model.hpp"

using Positions = std::vector<size_t>;  // ascending indices into one section's items unless sorted

inline constexpr size_t kTopRatedRowLength = 18;

// The section of `kind`: live, movies or series.
const Section& section_of(const Catalog& catalog, Kind kind);

// The rating as `read_rating` reads it; 0 for no rating.
float rating_key(std::string_view rating);

// Positions, ascending, of the items whose rating key is greater than 0.
Positions top_rated_candidates(const std::vector<Item>& items);

// Stable sort by rating key, highest first.
void sort_by_rating(Positions& positions, const std::vector<Item>& items);

// The top-rated row of one section: the 18 best rated items, or the first 18 when none is rated.
Positions top_rated_row(const std::vector<Item>& items);

using CategoryPair = std::pair<std::string, uint64_t>;

// (group, count) pairs of a section in group order, as many as both lists have.
std::vector<CategoryPair> category_pairs(const Section& section);

// Stable sort by count, highest first.
void sort_categories_by_count(std::vector<CategoryPair>& pairs);
