#include "platform/huge_pages.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace {

size_t round_up_to_huge_page(size_t bytes) { return (bytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1); }

// Gives the advice for the whole huge pages inside [start, start + bytes), if there are any.
void advise_whole_huge_pages(void* start, size_t bytes, int advice) noexcept {
  const auto begin = reinterpret_cast<uintptr_t>(start);
  const uintptr_t first = round_up_to_huge_page(begin);
  const uintptr_t last = (begin + bytes) & ~(kHugePageBytes - 1);
  if (last > first) (void)madvise(reinterpret_cast<void*>(first), last - first, advice);
}

}  // namespace

void advise_huge_pages(void* start, size_t bytes) noexcept { advise_whole_huge_pages(start, bytes, MADV_HUGEPAGE); }

void release_pages(void* start, size_t bytes) noexcept {
  // In whole huge pages, so that a huge page is never split only to free part of it.
  advise_whole_huge_pages(start, bytes, MADV_DONTNEED);
}

void* allocate_huge_block(size_t bytes) noexcept {
  const size_t size = round_up_to_huge_page(bytes);
  // Mapped with a huge page to spare, then trimmed so that the block starts on a huge page boundary.
  void* mapped = mmap(nullptr, size + kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = round_up_to_huge_page(start);
  if (aligned > start) munmap(mapped, aligned - start);
  const uintptr_t tail = aligned + size;
  const uintptr_t mapped_end = start + size + kHugePageBytes;
  if (mapped_end > tail) munmap(reinterpret_cast<void*>(tail), mapped_end - tail);
  (void)madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void free_huge_block(void* block, size_t bytes) noexcept {
  if (block) munmap(block, round_up_to_huge_page(bytes));
}
