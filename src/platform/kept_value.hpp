#pragma once
// A value the frame reads many times but that changes only with what it is derived from: it is
// computed again only when the key it was computed for differs from the current one. Keys are small
// (revision numbers, ids, sizes), so comparing them costs nothing next to the computation.
#include <cstdint>
#include <optional>
#include <utility>

template <class Key, class Value>
class KeptValue {
 public:
  // The kept value when it was computed for `key`, else `compute()` kept for `key`. The reference
  // stays valid until the next call with another key.
  template <class Compute>
  const Value& get(const Key& key, Compute&& compute) {
    if (!value_ || !(key_ == key)) {
      value_.reset();
      value_.emplace(std::forward<Compute>(compute)());
      key_ = key;
      ++computations_;
    }
    return *value_;
  }

  // How many times the value was computed (what the kept value saves is visible in these).
  uint64_t computations() const { return computations_; }

 private:
  Key key_{};
  std::optional<Value> value_;
  uint64_t computations_ = 0;
};
