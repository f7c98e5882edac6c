#include "store/shared_text.hpp"

#include <cstring>
#include <new>
#include <ostream>

using shared_text_detail::Block;
using shared_text_detail::TextHeader;

namespace {

// Most blocks hold many texts; a text longer than a quarter of this gets a block of its own size.
constexpr size_t kBlockBytes = 64 * 1024 - 64;
constexpr size_t kMaxTextSize = UINT32_MAX - 64;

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

void drop_reference(Block* block) noexcept {
  if (block->references.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  block->~Block();
  ::operator delete(block);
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
    if (current_) drop_reference(current_);
    current_ = new_block(kBlockBytes);
  }
  current_->references.fetch_add(1, std::memory_order_relaxed);
  return SharedText(SharedText::Adopt{}, place(current_, text));
}
