#include <gtest/gtest.h>

#include <memory>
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
  Result<JsonDocument> answer = http_get_json_document(
      provider.api_url("get_live_streams"), kIgnore, [&](uint64_t bytes) { received += bytes; }, 5s, budget);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), kUnreadable);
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
          http_get_json_document(provider.api_url("get_live_streams"), kIgnore, kIgnore, 5s, budget);
      ASSERT_TRUE(answer) << c.name << ": " << answer.error();
      EXPECT_EQ(answer.value().list_size_hint(), 20000u) << c.name;
      size_t walked = 0;
      answer.value().for_each_list_entry([&](const JsonValue& entry) { walked += entry.is_object() ? 1 : 0; });
      EXPECT_EQ(walked, 20000u) << c.name;
      EXPECT_LT(budget->left(), budget_bytes - text.size()) << c.name << ": the document holds its text";
    }
    EXPECT_EQ(budget->left(), budget_bytes) << c.name << ": all given back with the document";
  }
}

TEST(AnswerBudget, ADocumentHoldsItsTextAndItsReadingMemory) {
  const std::string text = live_list(2000);
  auto short_budget = std::make_shared<MemoryBudget>(text.size());
  EXPECT_FALSE(JsonDocument::parse(text, short_budget));  // no room for its padding
  EXPECT_EQ(short_budget->left(), text.size());

  // One entry whose parse needs several times its text: refused when the budget has not that much.
  std::string tiny_numbers = "[[";
  for (int i = 0; i < 1000000; ++i) tiny_numbers += i ? ",0" : "0";
  tiny_numbers += "]]";
  auto tight = std::make_shared<MemoryBudget>(2 * tiny_numbers.size());
  EXPECT_FALSE(JsonDocument::parse(tiny_numbers, tight));
  EXPECT_EQ(tight->left(), 2 * tiny_numbers.size());

  const uint64_t room = text.size() + kJsonPadding + json_parse_memory(text);
  auto budget = std::make_shared<MemoryBudget>(room);
  {
    std::optional<JsonDocument> document = JsonDocument::parse(text, budget);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->list_size_hint(), 2000u);
    EXPECT_LE(budget->left(), room - text.size());  // held for as long as the document lives
  }
  EXPECT_EQ(budget->left(), room);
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
      std::optional<JsonDocument> document = JsonDocument::parse(std::move(padded));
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
