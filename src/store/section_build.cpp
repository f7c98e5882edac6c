/*
 * Builds a section's groups and counts from one pass over its items, which records each group's
 * count and where it first occurs. Declared groups that have items come first, then the other
 * groups, and the counts follow the final group order.
 */
#include <string_view>
#include <unordered_map>

#include "store/model.hpp"

namespace {

struct GroupCounts {
  std::unordered_map<std::string_view, uint64_t> counts;
  std::vector<std::string_view> first_seen;
};

// One pass through the items; the views point into the items' own group texts.
GroupCounts count_groups(const std::vector<Item>& items) {
  GroupCounts result;
  for (const Item& item : items) {
    // try_emplace adds a zero count only for a group not seen before, so inserted marks its first
    // occurrence.
    auto [entry, inserted] = result.counts.try_emplace(item.group, 0);
    if (inserted) result.first_seen.push_back(entry->first);
    ++entry->second;
  }
  return result;
}

bool contains(const std::vector<std::string>& names, std::string_view name) {
  for (const std::string& existing : names)
    if (existing == name) return true;
  return false;
}

std::vector<uint64_t> counts_for_groups(const GroupCounts& counted, const std::vector<std::string>& groups) {
  std::vector<uint64_t> counts;
  counts.reserve(groups.size());
  // at always finds the group, because every name in groups was taken from counted.counts or
  // checked against it.
  for (const std::string& group : groups) counts.push_back(counted.counts.at(group));
  return counts;
}

}  // namespace

Section Section::build(std::vector<Item> items, const std::vector<std::string>& declared_groups) {
  GroupCounts counted = count_groups(items);
  std::vector<std::string> groups;
  for (const std::string& declared : declared_groups)
    if (counted.counts.count(declared)) groups.push_back(declared);
  // For item groups A, B, A and declared groups C, B, the result drops C, puts B first and then A,
  // with counts 1 and 2.
  for (std::string_view seen : counted.first_seen)
    if (!contains(groups, seen)) groups.emplace_back(seen);
  Section section;
  section.counts = counts_for_groups(counted, groups);
  section.groups = std::move(groups);
  section.items = std::move(items);
  return section;
}
