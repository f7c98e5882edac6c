#pragma once
// How much memory the answers of one load may hold at once: their bodies while they grow and the parser's
// working memory while one is read. The section threads of a load share one budget; each body or parse
// holds its part in a `BudgetShare`, which gives it back when it ends.
#include <atomic>
#include <cstdint>
#include <memory>

class MemoryBudget {
 public:
  explicit MemoryBudget(uint64_t bytes) : total_(bytes), left_(bytes) {}

  // Takes `bytes` when that much is left; otherwise takes nothing and says so.
  bool take(uint64_t bytes);
  void give_back(uint64_t bytes) { left_.fetch_add(bytes, std::memory_order_acq_rel); }
  uint64_t left() const { return left_.load(std::memory_order_acquire); }
  uint64_t total() const { return total_; }

 private:
  const uint64_t total_;
  std::atomic<uint64_t> left_;
};

// Why a budget refused memory to a holder: its other holders held what was missing (alone, the holder
// would have had it), or the holder asked for more than the whole budget.
enum class MemoryShortfall { CrowdedOut, TooLarge };

// The part of a budget one holder has taken. Without a budget every request is granted (nothing bounds
// the holder but its own limit).
class BudgetShare {
 public:
  BudgetShare() = default;
  explicit BudgetShare(std::shared_ptr<MemoryBudget> budget) : budget_(std::move(budget)) {}
  BudgetShare(BudgetShare&& other) noexcept;
  BudgetShare& operator=(BudgetShare&& other) noexcept;
  BudgetShare(const BudgetShare&) = delete;
  BudgetShare& operator=(const BudgetShare&) = delete;
  ~BudgetShare() { resize(0); }

  // Holds `bytes` in all from now on; false (holding what it held) when the budget has not that much left.
  bool resize(uint64_t bytes);
  uint64_t held() const { return held_; }
  // What this share could hold at most right now: what it holds and all that is left.
  uint64_t reachable() const;
  // Whether `bytes` would fit when this share had the whole budget to itself.
  bool fits_alone(uint64_t bytes) const { return !budget_ || bytes <= budget_->total(); }
  // Why a holder refused `bytes` in all was refused.
  MemoryShortfall shortfall_for(uint64_t bytes) const {
    return fits_alone(bytes) ? MemoryShortfall::CrowdedOut : MemoryShortfall::TooLarge;
  }
  bool bounded() const { return budget_ != nullptr; }
  const std::shared_ptr<MemoryBudget>& budget() const { return budget_; }

 private:
  std::shared_ptr<MemoryBudget> budget_;
  uint64_t held_ = 0;
};
