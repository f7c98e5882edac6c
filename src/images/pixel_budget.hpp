#pragma once
// A shared allowance of decoder memory. Each image thread takes a lease for the memory its next decode
// needs and gives it back when done, so many threads fed huge pictures at once cannot exhaust memory:
// they wait for one another instead.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

class PixelBudget {
 public:
  class Lease {
   public:
    Lease() = default;
    Lease(Lease&& other) noexcept;
    Lease& operator=(Lease&& other) noexcept;
    ~Lease();
    uint64_t bytes() const { return bytes_; }

   private:
    friend class PixelBudget;
    Lease(PixelBudget* budget, uint64_t bytes) : budget_(budget), bytes_(bytes) {}
    void release();
    PixelBudget* budget_ = nullptr;
    uint64_t bytes_ = 0;
  };

  explicit PixelBudget(uint64_t capacity_bytes) : capacity_(capacity_bytes) {}

  // Waits until `bytes` are free. None when `bytes` exceed the whole capacity (it could never be granted).
  std::optional<Lease> acquire(uint64_t bytes);
  // Probes for tests: the bytes granted now, the most ever granted at once, and the callers of `acquire`
  // waiting for room at this moment.
  uint64_t in_use() const;
  uint64_t capacity() const { return capacity_; }
  uint64_t peak() const;
  size_t waiting() const;

 private:
  void give_back(uint64_t bytes);

  const uint64_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable freed_;
  uint64_t in_use_ = 0;
  uint64_t peak_ = 0;
  size_t waiting_ = 0;
};

using PixelBudgetHandle = std::shared_ptr<PixelBudget>;
