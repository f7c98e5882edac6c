#pragma once
// Counts the blocks this thread takes from the heap through operator new (strings, vectors, function
// objects), so a test can check that drawing an unchanged frame copies nothing. ImGui's own buffers
// come from malloc and are not counted. Linking this file makes every operator new of the test
// program count before it hands the request on to the allocator that would have served it.
#include <cstdint>
#include <utility>

// Blocks this thread has taken so far.
uint64_t heap_blocks_taken();

// Blocks this thread took while `body` ran.
template <class Body>
uint64_t heap_blocks_taken_by(Body&& body) {
  const uint64_t before = heap_blocks_taken();
  std::forward<Body>(body)();
  return heap_blocks_taken() - before;
}
