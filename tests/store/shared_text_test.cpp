/*
 * Tests SharedText, a string-like text whose copies share one buffer of characters, and TextArena,
 * which makes such texts in shared blocks. The checks cover reading and comparing like
 * std::string, and copy, move, assignment and clearing. They also cover texts that outlive the
 * arena that made them, an arena growing into larger blocks, and copies made on several threads at
 * once.
 */
#include "store/shared_text.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "store/model.hpp"

namespace {

TEST(SharedText, ReadsAndComparesLikeAString) {
  const SharedText empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_STREQ(empty.c_str(), "");
  EXPECT_EQ(SharedText(""), empty);

  // The two escaped bytes count as two, so size counts bytes: 9 in all, with One starting at byte
  // 6.
  const SharedText name = std::string("Caf\xC3\xA9 One");
  EXPECT_EQ(name.size(), 9u);
  EXPECT_STREQ(name.c_str(), "Caf\xC3\xA9 One");
  EXPECT_EQ(name, "Caf\xC3\xA9 One");
  EXPECT_EQ(std::string("Caf\xC3\xA9 One"), name);
  EXPECT_EQ(name.find("One"), 6u);
  EXPECT_EQ(name.find("Two"), SharedText::npos);
  EXPECT_LT(SharedText("a"), SharedText("b"));
  EXPECT_EQ("x: " + name, "x: Caf\xC3\xA9 One");
  const std::string copied = name;
  EXPECT_EQ(copied, "Caf\xC3\xA9 One");
  const std::string_view viewed = name;
  EXPECT_EQ(viewed.size(), 9u);
  // Hashing a SharedText gives the same value as hashing its bytes as a string_view.
  EXPECT_EQ(std::hash<SharedText>{}(name), std::hash<std::string_view>{}(viewed));
}

TEST(SharedText, CopiesShareAndAssignmentsReplace) {
  SharedText a = "first";
  SharedText b = a;
  EXPECT_EQ(a.data(), b.data());  // one copy of the characters
  b = "second";
  EXPECT_EQ(a, "first");
  EXPECT_EQ(b, "second");
  SharedText moved = std::move(b);
  EXPECT_EQ(moved, "second");
  moved.clear();
  EXPECT_TRUE(moved.empty());
  a = a;  // self-assignment keeps the text
  EXPECT_EQ(a, "first");
}

TEST(TextArena, TextsOutliveTheArenaAndKeepTheirBytes) {
  std::vector<SharedText> texts;
  const std::string long_text(100000, 'x');  // more than an arena block takes
  {
    TextArena arena;
    // The arena goes out of scope at the closing brace below, yet every text must still read back
    // its bytes afterwards.
    for (int i = 0; i < 20000; ++i) texts.push_back(arena.make("entry " + std::to_string(i)));
    texts.push_back(arena.make(long_text));
    texts.push_back(arena.make(""));
  }
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(texts[i], "entry " + std::to_string(i));
  EXPECT_EQ(texts[20000], long_text);
  EXPECT_TRUE(texts[20001].empty());
  // Dropping some texts leaves the others of their blocks intact.
  for (size_t i = 0; i < texts.size(); i += 2) texts[i].clear();
  // The odd indexes were kept while their even neighbours were cleared, and they must read back
  // unchanged.
  EXPECT_EQ(texts[1], "entry 1");
  EXPECT_EQ(texts[19999], "entry 19999");
}

TEST(TextArena, ABigArenaGrowsIntoHugePageBlocks) {
  std::vector<SharedText> texts;
  const std::string long_text(100000, 'y');
  {
    TextArena arena;  // about 5 MB: blocks of 64 KiB, 256 KiB, 1 MiB, then huge pages
    for (int i = 0; i < 200000; ++i) texts.push_back(arena.make("entry number " + std::to_string(i)));
    texts.push_back(arena.make(long_text));
  }
  for (int i = 0; i < 200000; ++i) ASSERT_EQ(texts[i], "entry number " + std::to_string(i));
  EXPECT_EQ(texts.back(), long_text);
  // Neighbours share a block; the blocks go with their last text.
  EXPECT_EQ(texts[1].data(), texts[0].data() + 24);
  // Dropping the first 150000 texts lets go of the blocks only they held, while the remaining
  // texts must stay readable.
  texts.erase(texts.begin(), texts.begin() + 150000);
  EXPECT_EQ(texts[0], "entry number 150000");
}

TEST(TextArena, ItemsCopiedToOtherThreadsKeepTheirTexts) {
  auto items = std::make_shared<std::vector<Item>>();
  {
    TextArena arena;
    for (int i = 0; i < 1000; ++i) {
      Item item;
      // key and url share one text, and every copy is checked below to keep them equal.
      item.key = item.url = arena.make("http://h/" + std::to_string(i));
      item.name = arena.make("Name " + std::to_string(i));
      items->push_back(std::move(item));
    }
  }
  std::vector<std::thread> threads;
  std::vector<std::vector<Item>> copies(4);
  // Four threads each copy the whole vector twenty times, so every SharedText is copied
  // concurrently. items.reset() then drops the original, leaving the copies alone to keep the
  // texts alive.
  for (size_t t = 0; t < copies.size(); ++t)
    threads.emplace_back([&, t]() {
      for (int round = 0; round < 20; ++round) copies[t] = *items;
    });
  for (auto& thread : threads) thread.join();
  items.reset();
  for (const auto& copy : copies) {
    ASSERT_EQ(copy.size(), 1000u);
    EXPECT_EQ(copy[999].url, "http://h/999");
    EXPECT_EQ(copy[999].key, copy[999].url);
    EXPECT_EQ(copy[0].name, "Name 0");
  }
}

}  // namespace
