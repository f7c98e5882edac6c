/*
 * Counts leased bytes against a fixed capacity under one mutex. acquire blocks until room exists
 * and returns a move-only Lease. The Lease's destructor or move-assignment hands its bytes back
 * through give_back, which wakes all waiters. peak_ and waiting_ record the usage history and the
 * current queue for the probe accessors.
 */
#include "images/pixel_budget.hpp"

#include <algorithm>
#include <utility>

// The source is left empty, so its destructor gives nothing back and no bytes return twice.
PixelBudget::Lease::Lease(Lease&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

PixelBudget::Lease& PixelBudget::Lease::operator=(Lease&& other) noexcept {
  if (this != &other) {
    // The bytes this lease already holds are returned before it takes over the other's.
    release();
    budget_ = std::exchange(other.budget_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

PixelBudget::Lease::~Lease() { release(); }

void PixelBudget::Lease::release() {
  if (budget_) budget_->give_back(bytes_);
  budget_ = nullptr;
  bytes_ = 0;
}

std::optional<PixelBudget::Lease> PixelBudget::acquire(uint64_t bytes) {
  // A request over capacity could never be met, so it is refused before any wait starts.
  if (bytes > capacity_) return std::nullopt;
  std::unique_lock lock(mutex_);
  ++waiting_;
  // in_use_ never exceeds capacity_, so the subtraction cannot wrap. With capacity 100 and 70 in
  // use, a request for 40 waits until at most 60 are in use.
  freed_.wait(lock, [&] { return capacity_ - in_use_ >= bytes; });
  --waiting_;
  in_use_ += bytes;
  peak_ = std::max(peak_, in_use_);
  return Lease(this, bytes);
}

void PixelBudget::give_back(uint64_t bytes) {
  {
    std::lock_guard lock(mutex_);
    in_use_ -= bytes;
  }
  // All waiters are woken, because the freed bytes may satisfy several smaller requests.
  freed_.notify_all();
}

uint64_t PixelBudget::in_use() const {
  std::lock_guard lock(mutex_);
  return in_use_;
}

uint64_t PixelBudget::peak() const {
  std::lock_guard lock(mutex_);
  return peak_;
}

size_t PixelBudget::waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_;
}
