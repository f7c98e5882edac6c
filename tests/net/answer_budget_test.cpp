#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/http.hpp"
#include "net/json_value.hpp"
#include "net/memory_budget.hpp"
#include "support/fake_provider.hpp"
#include "support/resident_memory.hpp"

namespace {

using namespace std::chrono_literals;

const ByteCountFn kIgnore = [](uint64_t) {};
constexpr char kUnreadable[] = "The server sent a response the app couldn't read. Check the server address.";

#if defined(__SANITIZE_THREAD__)
constexpr bool kUnderThreadSanitizer = true;
#elif defined(__has_feature)
constexpr bool kUnderThreadSanitizer = __has_feature(thread_sanitizer);
#else
constexpr bool kUnderThreadSanitizer = false;
#endif

TEST(MemoryBudget, SharesTakeAndGiveBack) {
  auto budget = std::make_shared<MemoryBudget>(100);
  {
    BudgetShare a(budget), b(budget);
    EXPECT_TRUE(a.resize(60));
    EXPECT_FALSE(b.resize(41));  // refused: nothing taken
    EXPECT_EQ(b.held(), 0u);
    EXPECT_EQ(b.reachable(), 40u);
    EXPECT_TRUE(b.resize(40));
    EXPECT_TRUE(a.resize(10));  // shrinking gives back
    EXPECT_EQ(budget->left(), 50u);
    BudgetShare moved = std::move(a);
    EXPECT_EQ(moved.held(), 10u);
  }
  EXPECT_EQ(budget->left(), 100u);  // every share gave its part back
  BudgetShare unbounded;
  EXPECT_TRUE(unbounded.resize(uint64_t{1} << 60));
}

TEST(AnswerBudget, ABodyGrowsNoFurtherThanItsLimit) {
  fake::Provider provider;
  provider.set_fault("get_live_streams", fake::Fault{.endless = true});  // chunked: no size to reserve for
  constexpr uint64_t kLimit = 3000001;
  Result<Bytes> got = http_get(provider.api_url("get_live_streams"), kLimit, 5s, kIgnore, kIgnore);
  ASSERT_TRUE(got) << got.error();
  EXPECT_EQ(got.value().size(), kLimit);
  EXPECT_LE(got.value().capacity(), kLimit) << "doubling past the limit";
}

TEST(AnswerBudget, AnEndlessAnswerEndsWhereTheBudgetEnds) {
  fake::Provider provider;
  provider.set_fault("get_live_streams", fake::Fault{.endless = true});
  constexpr uint64_t kBudget = 8u << 20;
  auto budget = std::make_shared<MemoryBudget>(kBudget);
  uint64_t received = 0;
  JsonAnswer answer = http_get_json_document(
      provider.api_url("get_live_streams"), kIgnore, [&](uint64_t bytes) { received += bytes; }, 5s, budget);
  ASSERT_FALSE(answer.document);
  EXPECT_EQ(answer.document.error(), kUnreadable);
  EXPECT_EQ(answer.shortfall, MemoryShortfall::TooLarge);
  EXPECT_LE(received, kBudget);
  EXPECT_GE(received, kBudget / 2);
  EXPECT_EQ(budget->left(), kBudget);
}

// A list of `count` entries shaped as a provider's live list.
std::string live_list(size_t count) {
  return fake::render_live(fake::Catalogue{.live = count, .categories = 5});
}

// A valid answer needs about its own size: its bytes as they arrive (not a doubled buffer, however it is
// sent) and the parser's memory for one entry at a time, so a list loads with a budget not much above
// its length, while its body is held.
TEST(AnswerBudget, AValidListNeedsLittleMoreThanItsBytes) {
  const std::string text = live_list(20000);  // about 6 MB
  struct Case {
    const char* name;
    fake::Fault fault;
  };
  const std::vector<Case> cases = {
      {"with its length", fake::Fault{}},
      {"compressed, without a length", fake::Fault{.gzip = true}},
      {"in slow pieces", fake::Fault{.slow_piece = 1u << 20, .slow_pause = 1ms}},
  };
  for (const Case& c : cases) {
    fake::Provider provider;
    provider.set_action_body("get_live_streams", text);
    provider.set_fault("get_live_streams", c.fault);
    const uint64_t budget_bytes = text.size() + text.size() / 20 + kJsonEntryReadingMemory;
    auto budget = std::make_shared<MemoryBudget>(budget_bytes);
    {
      Result<JsonDocument> answer =
          http_get_json_document(provider.api_url("get_live_streams"), kIgnore, kIgnore, 5s, budget).document;
      ASSERT_TRUE(answer) << c.name << ": " << answer.error();
      EXPECT_EQ(answer.value().list_size_hint(), 20000u) << c.name;
      size_t walked = 0;
      answer.value().for_each_list_entry([&](const JsonValue& entry) { walked += entry.is_object() ? 1 : 0; });
      EXPECT_EQ(walked, 20000u) << c.name;
      EXPECT_LE(budget->left(), budget_bytes - text.size()) << c.name << ": the document holds its text";
    }
    EXPECT_EQ(budget->left(), budget_bytes) << c.name << ": all given back with the document";
  }
}

TEST(AnswerBudget, ADocumentHoldsItsTextAndItsReadingMemory) {
  const std::string text = live_list(2000);
  auto short_budget = std::make_shared<MemoryBudget>(text.size() - 1);
  JsonReading too_long = JsonDocument::parse(text, short_budget);
  EXPECT_FALSE(too_long);
  EXPECT_EQ(too_long.shortfall(), MemoryShortfall::TooLarge);
  EXPECT_EQ(short_budget->left(), text.size() - 1);

  // One entry whose parse needs several times its text: refused when the budget has not that much.
  std::string tiny_numbers = "[[";
  for (int i = 0; i < 1000000; ++i) tiny_numbers += i ? ",0" : "0";
  tiny_numbers += "]]";
  auto tight = std::make_shared<MemoryBudget>(2 * tiny_numbers.size());
  JsonReading too_costly = JsonDocument::parse(tiny_numbers, tight);
  EXPECT_FALSE(too_costly);
  EXPECT_EQ(too_costly.shortfall(), MemoryShortfall::TooLarge);
  EXPECT_EQ(tight->left(), 2 * tiny_numbers.size());

  const uint64_t room = text.size() + kJsonPadding + json_parse_memory(text);
  auto budget = std::make_shared<MemoryBudget>(room);
  {
    JsonReading document = JsonDocument::parse(text, budget);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->list_size_hint(), 2000u);
    EXPECT_LE(budget->left(), room - text.size());  // held for as long as the document lives
  }
  EXPECT_EQ(budget->left(), room);
}

// The reader tells a text it was refused the memory for apart from one that is not JSON, and says whether
// the memory it lacked was held by others (alone it would be read) or is more than the whole budget.
TEST(AnswerBudget, TheReaderTellsARefusalForMemoryFromATextThatIsNotJson) {
  const std::string long_entry = "[{\"plot\":\"" + std::string(2u << 20, 'x') + "\"}]";
  const std::string object_list = fake::render_live(fake::Catalogue{.live = 20000, .shape = {.lists_as_objects = true}});
  struct Case {
    const char* name;
    std::string text;
    uint64_t budget;
    uint64_t held_by_others;
    std::optional<MemoryShortfall> shortfall;
  };
  const std::vector<Case> cases = {
      {"not JSON", "[{\"a\":1},", 1u << 20, 0, std::nullopt},
      {"longer than the budget", long_entry, 1u << 20, 0, MemoryShortfall::TooLarge},
      {"a long entry while others hold the rest", long_entry, 64u << 20, (64u << 20) - long_entry.size() - 4096,
       MemoryShortfall::CrowdedOut},
      {"a long entry more than the whole budget", long_entry, long_entry.size() + 4096, 0, MemoryShortfall::TooLarge},
      {"a member table while others hold the rest", object_list, 64u << 20,
       (64u << 20) - object_list.size() - 4096, MemoryShortfall::CrowdedOut},
  };
  for (const Case& c : cases) {
    auto budget = std::make_shared<MemoryBudget>(c.budget);
    BudgetShare others(budget);
    ASSERT_TRUE(others.resize(c.held_by_others)) << c.name;
    JsonReading reading = JsonDocument::parse(c.text, budget);
    EXPECT_FALSE(reading) << c.name;
    EXPECT_EQ(reading.shortfall(), c.shortfall) << c.name;
    EXPECT_EQ(budget->left(), c.budget - c.held_by_others) << c.name << ": a refused reading holds nothing";
  }
}

// An answer cut short while the load's other answers hold its memory is refused as crowded out, not read
// as a text cut short.
TEST(AnswerBudget, ABodyCutByItsNeighboursIsCrowdedOut) {
  fake::Provider provider;
  const std::string text = live_list(20000);
  provider.set_action_body("get_live_streams", text);
  auto budget = std::make_shared<MemoryBudget>(64u << 20);
  BudgetShare others(budget);
  ASSERT_TRUE(others.resize((64u << 20) - text.size() / 2));
  JsonAnswer answer = http_get_json_document(provider.api_url("get_live_streams"), kIgnore, kIgnore, 5s, budget);
  ASSERT_FALSE(answer.document);
  EXPECT_EQ(answer.document.error(), kUnreadable);
  EXPECT_EQ(answer.shortfall, MemoryShortfall::CrowdedOut);
  others = BudgetShare();  // the neighbours let go
  JsonAnswer alone = http_get_json_document(provider.api_url("get_live_streams"), kIgnore, kIgnore, 5s, budget);
  ASSERT_TRUE(alone.document) << alone.document.error();
  EXPECT_EQ(alone.shortfall, std::nullopt);
}

// Each shape of text, read as one list entry: what the parser really writes for it stays under the bound
// (resident memory; under AddressSanitizer an eighth more for its shadow).
TEST(AnswerBudget, TheParseBoundCoversWhatTheParserWrites) {
  if (kUnderThreadSanitizer) GTEST_SKIP() << "the sanitizer's shadow memory outweighs the parser's";
  auto repeated = [](const std::string& head, const std::string& piece, const std::string& tail, size_t bytes) {
    std::string text = head;
    while (text.size() < bytes) text += piece;
    return text + tail;
  };
  constexpr size_t kBytes = 4u << 20;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"provider list", live_list(16000)},
      {"tiny numbers", repeated("[", "0,", "0]", kBytes)},
      {"empty strings", repeated("[", "\"\",", "\"\"]", kBytes)},
      {"pretty printed", repeated("[", "\n  {\n    \"a\": 1,\n    \"b\": \"x y\"\n  },", "{}]", kBytes)},
      {"deep arrays", repeated("", "[", "", 100) + repeated("", "[1],", "", kBytes)},
      {"words apart", repeated("", "1 ", "", kBytes)},
  };
  for (const auto& [name, entry] : cases) {
    const std::string text = "[" + entry + "]";
    std::string padded = text;
    padded.reserve(text.size() + kJsonPadding);
    const uint64_t bound = json_parse_memory(entry);
    const uint64_t before = restart_resident_peak();
    {
      JsonReading document = JsonDocument::parse(std::move(padded));
      (void)document;
    }
    const uint64_t peak = peak_resident_bytes();
    const uint64_t growth = peak > before ? peak - before : 0;
    // The sanitizer's shadow (an eighth) and red zones come on top of what the parser writes, and how much
    // of that lands on fresh pages depends on what the tests before this one left in the heap.
    EXPECT_LE(growth, bound + bound / 4 + (1u << 20)) << name << ": bound " << bound;
  }
}

}  // namespace
