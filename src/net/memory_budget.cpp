/*
 * Keeps a shared byte count. MemoryBudget hands bytes out and takes them back atomically, and each
 * BudgetShare tracks one holder's part, asking the budget only for the difference when it grows or
 * shrinks.
 */
#include "net/memory_budget.hpp"

#include <limits>
#include <utility>

bool MemoryBudget::take(uint64_t bytes) {
  uint64_t left = left_.load(std::memory_order_acquire);
  do {
    // An oversized request fails and takes nothing; the loop repeats only when another thread
    // changed the count first.
    if (left < bytes) return false;
  } while (!left_.compare_exchange_weak(left, left - bytes, std::memory_order_acq_rel, std::memory_order_acquire));
  return true;
}

BudgetShare::BudgetShare(BudgetShare&& other) noexcept
    : budget_(std::move(other.budget_)), held_(std::exchange(other.held_, 0)) {}

BudgetShare& BudgetShare::operator=(BudgetShare&& other) noexcept {
  if (this != &other) {
    resize(0);
    budget_ = std::move(other.budget_);
    held_ = std::exchange(other.held_, 0);
  }
  return *this;
}

bool BudgetShare::resize(uint64_t bytes) {
  if (budget_) {
    // Growing from 10 to 25 takes only 15; on refusal held_ stays 10.
    if (bytes > held_ && !budget_->take(bytes - held_)) return false;
    if (bytes < held_) budget_->give_back(held_ - bytes);
  }
  held_ = bytes;
  return true;
}

uint64_t BudgetShare::reachable() const {
  if (!budget_) return std::numeric_limits<uint64_t>::max();
  return held_ + budget_->left();
}
