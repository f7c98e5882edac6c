#pragma once
// Large memory blocks backed by transparent huge pages where the kernel grants them. A big catalogue
// touches tens of megabytes of fresh memory while it is built; with 4 KiB pages each first touch is a
// page fault of its own, which on virtual machines costs tens of microseconds. Refusals are quiet: the
// memory then simply stays in small pages.
#include <cstddef>
#include <vector>

inline constexpr size_t kHugePageBytes = size_t{2} << 20;

// Asks for huge pages over the whole 2 MiB-aligned stretches inside [start, start + bytes), best before
// the memory is first written. Smaller ranges are left alone.
void advise_huge_pages(void* start, size_t bytes) noexcept;

// Gives the whole huge pages inside [start, start + bytes) back to the system: memory that has been
// read and is not needed again. Their bytes read as zero afterwards.
void release_pages(void* start, size_t bytes) noexcept;

// A fresh zero-filled block of `bytes` (rounded up to whole huge pages) aligned to a huge page and
// advised as above; nullptr when the system has no memory for it. Freed with free_huge_block.
void* allocate_huge_block(size_t bytes) noexcept;
void free_huge_block(void* block, size_t bytes) noexcept;

// Reserves room for `count` elements of the list and advises it as above before it is first written.
template <class T>
void reserve_in_huge_pages(std::vector<T>& list, size_t count) {
  list.reserve(count);
  advise_huge_pages(list.data(), list.capacity() * sizeof(T));
}
