#pragma once
// The filters the screens draw from: catalogue items by category and search text, categories by the
// filter box, and the saved lists (favourites, history) of the active playlist.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/lists/list_order.hpp"
#include "store/model.hpp"

// Positions, in catalogue order, of the items in `category` (none = all; exact byte comparison) whose
// search key contains `search` (already trimmed and lower-cased; empty matches everything).
Positions filter_item_indices(const std::vector<Item>& items, const std::optional<std::string>& category,
                              std::string_view search);

// Every item's search key in one text, each followed by a NUL, so that one pass over contiguous memory
// finds a search in a whole section.
struct SearchIndex {
  std::string text;
  std::vector<size_t> ends;  // where each item's key ends in `text` (at its NUL)
};

SearchIndex build_search_index(const std::vector<Item>& items);

// Positions, in catalogue order, of the items whose search key contains `needle` (trimmed and
// lower-cased, not empty, without a NUL) — what `filter_item_indices` finds without a category.
Positions search_index_positions(const SearchIndex& index, std::string_view needle);

// The positions, in their order, whose key in `index` contains `needle` (as `narrow_by_search` finds,
// reading the index's contiguous text instead of the items). Positions outside the index are dropped.
Positions narrow_by_index(std::span<const size_t> positions, const SearchIndex& index, std::string_view needle);

// The positions, in their order, whose item in `items` has a search key containing `needle` (already
// trimmed and lower-cased; empty keeps them all). Positions outside `items` are dropped.
Positions narrow_by_search(std::span<const size_t> positions, const std::vector<Item>& items, std::string_view needle);

// The largest channel number of the items at `positions` (0 for none); positions outside `items` are
// passed over.
uint32_t largest_number(const std::vector<Item>& items, std::span<const size_t> positions);

// Appends the positions of the groups whose lower-cased name contains `filter` (already trimmed and
// lower-cased; empty = all groups).
void matching_groups(const std::vector<std::string>& groups, std::string_view filter,
                     std::vector<std::optional<size_t>>& out);

// Copies of the first `n` entries of the active playlist, in list order; empty without one.
std::vector<Saved> saved_of_playlist_first(const std::vector<Saved>& list, std::optional<uint64_t> active,
                                           size_t n);
std::vector<Saved> saved_of_playlist(const std::vector<Saved>& list, std::optional<uint64_t> active);

// Keeps the entries of `kind` whose search key contains `search`.
std::vector<Saved> retain_saved_of_kind(std::vector<Saved> list, Kind kind, std::string_view search);

// (position in `list`, copy) of the active playlist's entries whose search key contains `search`.
std::vector<std::pair<size_t, Saved>> matching_saved_of_playlist(const std::vector<Saved>& list,
                                                                 std::optional<uint64_t> active,
                                                                 std::string_view search);

// The item keys of the active playlist's favourites (none without an active playlist), so a screen
// marks its favourite cards with one lookup each.
std::unordered_set<std::string> favourite_keys(const Store& store);

// Removes every entry of the active playlist; nothing without one.
void remove_saved_of_active(std::vector<Saved>& list, std::optional<uint64_t> active);
