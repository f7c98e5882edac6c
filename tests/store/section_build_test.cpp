/*
 * Runs a table of cases through Section::build and checks three things: the group order, the item
 * count of each group, and that the items come back unchanged and in order.
 */
#include <gtest/gtest.h>

#include "store/model.hpp"

namespace {

// Each item gets a key from its position (live:0, live:1 and so on), so the order check can tell
// equal-grouped items apart.
std::vector<Item> items_in_groups(std::initializer_list<const char*> groups) {
  std::vector<Item> items;
  for (const char* group : groups) {
    Item item;
    item.key = "live:" + std::to_string(items.size());
    item.group = group;
    items.push_back(item);
  }
  return items;
}

struct BuildCase {
  const char* label;
  std::initializer_list<const char*> item_groups;
  std::vector<std::string> declared;
  std::vector<std::string> groups;
  std::vector<uint64_t> counts;
};

}  // namespace

TEST(SectionBuild, GroupsAndCounts) {
  // In the first case, the declared C and A come first and X is dropped because no item has it. B
  // follows as first seen, and the counts follow the groups, so B has 2.
  const BuildCase cases[] = {
      {"declared first, then first seen", {"B", "A", "B", "C"}, {"C", "X", "A"}, {"C", "A", "B"}, {1, 1, 2}},
      {"no declared names", {"B", "A", "B", "C"}, {}, {"B", "A", "C"}, {2, 1, 1}},
      {"declared twice", {"A", "A", "A"}, {"A", "A"}, {"A", "A"}, {3, 3}},
      {"no items", {}, {"A", "B"}, {}, {}},
      {"letter case separates", {"news", "News", "news"}, {}, {"news", "News"}, {2, 1}},
      {"empty name is a group", {"", "A", ""}, {}, {"", "A"}, {2, 1}},
  };
  for (const BuildCase& c : cases) {
    std::vector<Item> items = items_in_groups(c.item_groups);
    Section section = Section::build(items, c.declared);
    EXPECT_EQ(section.groups, c.groups) << c.label;
    EXPECT_EQ(section.counts, c.counts) << c.label;
    ASSERT_EQ(section.items.size(), items.size()) << c.label;
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(section.items[i].key, items[i].key) << c.label;
  }
}
