#include "store/shared_text.hpp"

#include <cstring>
#include <new>
#include <ostream>

#include "platform/huge_pages.hpp"

using shared_text_detail::Block;
using shared_text_detail::TextHeader;

namespace {

// Most blocks hold many texts; a text longer than a quarter of this gets a block of its own size. An
// arena's blocks grow fourfold from this size up to one huge page, so that a small catalogue wastes
// little and a large one takes few page faults.
constexpr size_t kBlockBytes = 64 * 1024 - 64;
// The capacity of a huge-page block: odd, where every heap block's is a multiple of the text alignment,
// so that the capacity tells how a block is freed.
constexpr size_t kHugeBlockBytes = kHugePageBytes - sizeof(Block) - 1;
static_assert(kHugeBlockBytes % 2 == 1 && kBlockBytes % alignof(TextHeader) == 0);
constexpr size_t kMaxTextSize = UINT32_MAX - 64;

bool is_huge(const Block* block) { return block->capacity == kHugeBlockBytes; }

// Header, characters and the closing NUL, rounded up so that the next header stays aligned.
size_t footprint(size_t size) {
  const size_t bytes = sizeof(TextHeader) + size + 1;
  return (bytes + alignof(TextHeader) - 1) & ~(alignof(TextHeader) - 1);
}

Block* new_block(size_t capacity) {
  void* memory = ::operator new(sizeof(Block) + capacity);
  Block* block = new (memory) Block{};
  block->references.store(1, std::memory_order_relaxed);
  block->capacity = static_cast<uint32_t>(capacity);
  return block;
}

// One huge page of texts; a heap block of the usual size where the system refuses the mapping.
Block* new_huge_block() {
  void* memory = allocate_huge_block(kHugePageBytes);
  if (!memory) return new_block(kBlockBytes);
  Block* block = new (memory) Block{};
  block->references.store(1, std::memory_order_relaxed);
  block->capacity = static_cast<uint32_t>(kHugeBlockBytes);
  return block;
}

void drop_reference(Block* block) noexcept {
  if (block->references.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  const bool huge = is_huge(block);
  block->~Block();
  if (huge) free_huge_block(block, kHugePageBytes);
  else ::operator delete(block);
}

// Writes the text into the block's free room (the caller checked there is enough); its characters.
const char* place(Block* block, std::string_view text) {
  char* start = reinterpret_cast<char*>(block + 1) + block->used;
  auto* header = new (start) TextHeader{};
  header->size = static_cast<uint32_t>(text.size());
  header->block_offset = static_cast<uint32_t>(start - reinterpret_cast<char*>(block));
  char* chars = start + sizeof(TextHeader);
  std::memcpy(chars, text.data(), text.size());
  chars[text.size()] = '\0';
  block->used += static_cast<uint32_t>(footprint(text.size()));
  return chars;
}

// The block an arena fills after `full` (none for its first).
Block* next_arena_block(const Block* full) {
  if (!full) return new_block(kBlockBytes);
  if (is_huge(full) || full->capacity * size_t{4} > kHugePageBytes / 2) return new_huge_block();
  return new_block(full->capacity * size_t{4});
}

std::string_view bounded(std::string_view text) {
  if (text.size() > kMaxTextSize) throw std::length_error("text too long");
  return text;
}

}  // namespace

SharedText::SharedText(std::string_view text) {
  if (text.empty()) return;
  Block* block = new_block(footprint(bounded(text).size()));
  chars_ = place(block, text);
}

Block* SharedText::block() const noexcept {
  const char* header_start = chars_ - sizeof(TextHeader);
  return reinterpret_cast<Block*>(const_cast<char*>(header_start - header()->block_offset));
}

void SharedText::release() noexcept {
  if (chars_) drop_reference(block());
  chars_ = nullptr;
}

std::ostream& operator<<(std::ostream& out, const SharedText& text) { return out << text.view(); }

TextArena::~TextArena() {
  if (current_) drop_reference(current_);
}

SharedText TextArena::make(std::string_view text) {
  if (text.empty()) return {};
  const size_t needed = footprint(bounded(text).size());
  if (!current_ || current_->capacity - current_->used < needed) {
    if (needed > kBlockBytes / 4) return SharedText(text);  // a long text: a block of its own
    Block* next = next_arena_block(current_);
    if (current_) drop_reference(current_);
    current_ = next;
  }
  current_->references.fetch_add(1, std::memory_order_relaxed);
  return SharedText(SharedText::Adopt{}, place(current_, text));
}
