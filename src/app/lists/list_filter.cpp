/*
 * Filters that return positions into a section's items. They work by a straight scan on category
 * and search key, or through a SearchIndex that joins all keys with NULs and is searched in one
 * pass. Narrowing helpers keep only the matching positions of an existing list. The rest filter
 * category names, and the saved favourites and history by active playlist, kind and search text.
 */
#include "app/lists/list_filter.hpp"

#include <algorithm>

#include "app/lists/search_text.hpp"
#include "text/case_mapping.hpp"

namespace {

// An empty needle matches every haystack.
bool contains(std::string_view haystack, std::string_view needle) {
  return needle.empty() || haystack.find(needle) != std::string_view::npos;
}

}  // namespace

Positions filter_item_indices(const std::vector<Item>& items, const std::optional<std::string>& category,
                              std::string_view search) {
  Positions out;
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    if (category && item.group != *category) continue;
    if (!contains(item.search_key, search)) continue;
    out.push_back(i);
  }
  return out;
}

SearchIndex build_search_index(const std::vector<Item>& items) {
  SearchIndex index;
  size_t length = 0;
  // The +1 per key counts its NUL separator, so the text is allocated once.
  for (const Item& item : items) length += item.search_key.size() + 1;
  index.text.reserve(length);
  index.ends.reserve(items.size());
  for (const Item& item : items) {
    index.text.append(item.search_key.view());
    // Each end is the offset of the key's NUL, so key i spans from ends[i−1]+1 to ends[i]. For
    // example, keys "ab" and "c" give the text "ab\0c\0" and ends {2, 4}.
    index.ends.push_back(index.text.size());
    index.text.push_back('\0');
  }
  return index;
}

Positions search_index_positions(const SearchIndex& index, std::string_view needle) {
  Positions out;
  const std::string_view text = index.text;
  size_t item = 0;
  size_t at = 0;
  while (item < index.ends.size() && (at = text.find(needle, at)) != std::string_view::npos) {
    while (index.ends[item] < at) ++item;  // the key the match starts in; it cannot cross the NUL
    out.push_back(item);
    // Jumping past this item's NUL records each item once and keeps the positions ascending.
    at = index.ends[item] + 1;  // one match per item is enough
    ++item;
  }
  return out;
}

Positions narrow_by_index(std::span<const size_t> positions, const SearchIndex& index, std::string_view needle) {
  Positions out;
  const std::string_view text = index.text;
  for (size_t position : positions) {
    if (position >= index.ends.size()) continue;
    // Example with ends {2, 4}: position 1 starts at 3 with length 1, which is the key "c".
    const size_t start = position == 0 ? 0 : index.ends[position - 1] + 1;
    if (contains(text.substr(start, index.ends[position] - start), needle)) out.push_back(position);
  }
  return out;
}

Positions narrow_by_search(std::span<const size_t> positions, const std::vector<Item>& items, std::string_view needle) {
  Positions out;
  // This reserves only when every position will be kept (empty needle); with a needle, the number
  // kept is unknown.
  out.reserve(needle.empty() ? positions.size() : 0);
  for (size_t position : positions) {
    if (position < items.size() && contains(items[position].search_key, needle)) out.push_back(position);
  }
  return out;
}

uint32_t largest_number(const std::vector<Item>& items, std::span<const size_t> positions) {
  uint32_t largest = 0;
  for (size_t position : positions) {
    if (position < items.size()) largest = std::max(largest, items[position].number);
  }
  return largest;
}

void matching_groups(const std::vector<std::string>& groups, std::string_view filter,
                     std::vector<std::optional<size_t>>& out) {
  for (size_t i = 0; i < groups.size(); ++i)
    if (filter.empty() || contains(full_lower_case(groups[i]), filter)) out.emplace_back(i);
}

// Collecting stops at `n` copies; saved_of_playlist passes the list's size, so it collects every
// match.
std::vector<Saved> saved_of_playlist_first(const std::vector<Saved>& list, std::optional<uint64_t> active,
                                           size_t n) {
  std::vector<Saved> out;
  if (!active) return out;
  for (const Saved& saved : list) {
    if (out.size() >= n) break;
    if (saved.playlist == *active) out.push_back(saved);
  }
  return out;
}

std::vector<Saved> saved_of_playlist(const std::vector<Saved>& list, std::optional<uint64_t> active) {
  return saved_of_playlist_first(list, active, list.size());
}

std::vector<Saved> retain_saved_of_kind(std::vector<Saved> list, Kind kind, std::string_view search) {
  // The erase works on the by-value copy, so the caller's list is unchanged.
  std::erase_if(list, [&](const Saved& s) { return s.item.kind != kind || !contains(s.item.search_key, search); });
  return list;
}

std::vector<std::pair<size_t, Saved>> matching_saved_of_playlist(const std::vector<Saved>& list,
                                                                 std::optional<uint64_t> active,
                                                                 std::string_view search) {
  std::vector<std::pair<size_t, Saved>> out;
  if (!active) return out;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].playlist == *active && contains(list[i].item.search_key, search)) out.emplace_back(i, list[i]);
  return out;
}

void remove_saved_of_active(std::vector<Saved>& list, std::optional<uint64_t> active) {
  if (!active) return;
  std::erase_if(list, [&](const Saved& s) { return s.playlist == *active; });
}

std::unordered_set<std::string> favourite_keys(const Store& store) {
  std::unordered_set<std::string> keys;
  if (!store.active) return keys;
  for (const Saved& saved : store.favorites)
    if (saved.playlist == *store.active) keys.insert(saved.item.key);
  return keys;
}
