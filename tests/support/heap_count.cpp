#include "support/heap_count.hpp"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

thread_local uint64_t blocks_taken = 0;

using PlainNew = void* (*)(std::size_t);

// The operator new this program would have used without the counting one (the sanitizer's, or the
// C++ library's), so that every block is still freed by the delete that belongs to it.
PlainNew next_new(const char* symbol) {
  auto next = reinterpret_cast<PlainNew>(dlsym(RTLD_NEXT, symbol));
  if (next == nullptr) {
    std::fprintf(stderr, "heap_count: no %s to hand allocations on to\n", symbol);
    std::abort();
  }
  return next;
}

}  // namespace

uint64_t heap_blocks_taken() { return blocks_taken; }

void* operator new(std::size_t size) {
  static const PlainNew next = next_new("_Znwm");
  ++blocks_taken;
  return next(size);
}

void* operator new[](std::size_t size) {
  static const PlainNew next = next_new("_Znam");
  ++blocks_taken;
  return next(size);
}
