#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "support/program_runner.hpp"

namespace {

constexpr char kTooLarge[] = "The channel list is too large to load.";

#if defined(__SANITIZE_THREAD__)
constexpr bool kUnderThreadSanitizer = true;  // its shadow memory outweighs the load's own
#elif defined(__has_feature)
constexpr bool kUnderThreadSanitizer = __has_feature(thread_sanitizer);
#else
constexpr bool kUnderThreadSanitizer = false;
#endif

struct ProbeFigures {
  uint64_t peak_growth = 0;
  uint64_t budget_left = 0;
  std::string error;
};

// Runs the probe program (a load from endless lists, in a process of its own) and reads what it printed.
std::optional<ProbeFigures> probe(int endless_lists, uint64_t budget) {
  std::optional<std::string> printed =
      run_and_capture({ANSWER_MEMORY_PROBE, std::to_string(endless_lists), std::to_string(budget)});
  if (!printed) return std::nullopt;
  ProbeFigures figures;
  std::istringstream lines(*printed);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("peak_growth ", 0) == 0) figures.peak_growth = std::stoull(line.substr(12));
    if (line.rfind("budget_left ", 0) == 0) figures.budget_left = std::stoull(line.substr(12));
    if (line.rfind("error ", 0) == 0) figures.error = line.substr(6);
  }
  return figures;
}

// The real budget is 1 GiB (bench/answer_memory_bench.cpp shows those figures, each peak within 1.3
// times it); a lower one makes the same case end within a second. The bodies fill the budget itself, and
// the load's fixed memory (its threads, libcurl, the server, the sanitizer's allocator) comes on top: a
// few MiB more than a small budget's 30 % on a busy machine, so it has an allowance of its own here.
TEST(AnswerMemory, EndlessListsFailWithinTheLoadsBudget) {
  constexpr uint64_t kBudget = 96u << 20;
  constexpr uint64_t kFixedMemory = 16u << 20;
  for (int endless_lists : {1, 3}) {
    std::optional<ProbeFigures> figures = probe(endless_lists, kBudget);
    ASSERT_TRUE(figures) << endless_lists << " endless lists: the probe failed";
    EXPECT_EQ(figures->error, kTooLarge) << endless_lists;
    EXPECT_EQ(figures->budget_left, kBudget) << endless_lists << ": every part of the budget is given back";
    if (!kUnderThreadSanitizer) {
      EXPECT_LE(figures->peak_growth, kBudget * 13 / 10 + kFixedMemory) << endless_lists << " endless lists";
    }
  }
}

}  // namespace
