#pragma once
// An immutable text shared by reference: copies cost a counter increment, and a catalogue's texts are
// packed into a few large shared blocks by a TextArena, so that an item of a big playlist costs about
// the bytes of its texts instead of one heap block (and 32 bytes of string record) per text. Reads
// like a const std::string: size, data, c_str, find, comparison with any text, conversion to
// std::string_view and std::string. Assigning a text makes a block of its own.
#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace shared_text_detail {

// A run of texts, freed with its last reference. The texts follow it, each behind a TextHeader.
struct Block {
  std::atomic<uint64_t> references;
  uint32_t capacity = 0;  // bytes behind the block record
  uint32_t used = 0;
};

struct TextHeader {
  uint32_t size = 0;
  uint32_t block_offset = 0;  // from the block's start to this header
};

}  // namespace shared_text_detail

class SharedText {
 public:
  static constexpr size_t npos = std::string_view::npos;

  SharedText() noexcept = default;
  SharedText(std::string_view text);  // NOLINT: implicit, as a std::string takes its texts
  SharedText(const std::string& text) : SharedText(std::string_view(text)) {}  // NOLINT
  SharedText(const char* text) : SharedText(std::string_view(text)) {}         // NOLINT
  SharedText(const SharedText& other) noexcept : chars_(other.chars_) { retain(); }
  SharedText(SharedText&& other) noexcept : chars_(other.chars_) { other.chars_ = nullptr; }
  SharedText& operator=(const SharedText& other) noexcept {
    SharedText copy(other);
    swap(copy);
    return *this;
  }
  SharedText& operator=(SharedText&& other) noexcept {
    SharedText moved(std::move(other));
    swap(moved);
    return *this;
  }
  SharedText& operator=(std::string_view text) { return *this = SharedText(text); }
  SharedText& operator=(const std::string& text) { return *this = SharedText(text); }
  SharedText& operator=(const char* text) { return *this = SharedText(text); }
  ~SharedText() { release(); }

  void swap(SharedText& other) noexcept { std::swap(chars_, other.chars_); }
  void clear() noexcept { SharedText().swap(*this); }

  size_t size() const noexcept { return chars_ ? header()->size : 0; }
  size_t length() const noexcept { return size(); }
  bool empty() const noexcept { return chars_ == nullptr; }
  const char* data() const noexcept { return chars_ ? chars_ : ""; }
  const char* c_str() const noexcept { return data(); }
  const char* begin() const noexcept { return data(); }
  const char* end() const noexcept { return data() + size(); }
  char operator[](size_t i) const noexcept { return chars_[i]; }
  char front() const noexcept { return chars_[0]; }
  char back() const noexcept { return chars_[size() - 1]; }

  std::string_view view() const noexcept { return {data(), size()}; }
  operator std::string_view() const noexcept { return view(); }  // NOLINT: reads as a text
  operator std::string() const { return std::string(view()); }   // NOLINT
  std::string str() const { return std::string(view()); }

  size_t find(std::string_view text, size_t from = 0) const noexcept { return view().find(text, from); }
  size_t find(char c, size_t from = 0) const noexcept { return view().find(c, from); }
  size_t rfind(std::string_view text, size_t from = npos) const noexcept { return view().rfind(text, from); }
  size_t rfind(char c, size_t from = npos) const noexcept { return view().rfind(c, from); }
  bool starts_with(std::string_view text) const noexcept { return view().starts_with(text); }
  bool ends_with(std::string_view text) const noexcept { return view().ends_with(text); }
  std::string substr(size_t from, size_t count = npos) const { return std::string(view().substr(from, count)); }
  int compare(std::string_view text) const noexcept { return view().compare(text); }

  friend bool operator==(const SharedText& a, const SharedText& b) noexcept {
    return a.chars_ == b.chars_ || a.view() == b.view();
  }
  friend bool operator==(const SharedText& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const SharedText& a, const std::string& b) noexcept { return a.view() == b; }
  friend bool operator==(const SharedText& a, const char* b) noexcept { return a.view() == b; }
  friend std::strong_ordering operator<=>(const SharedText& a, const SharedText& b) noexcept {
    return a.view() <=> b.view();
  }
  friend std::strong_ordering operator<=>(const SharedText& a, std::string_view b) noexcept {
    return a.view() <=> b;
  }
  friend std::strong_ordering operator<=>(const SharedText& a, const std::string& b) noexcept {
    return a.view() <=> std::string_view(b);
  }
  friend std::strong_ordering operator<=>(const SharedText& a, const char* b) noexcept {
    return a.view() <=> std::string_view(b);
  }

  friend std::string operator+(std::string a, const SharedText& b) { return std::move(a.append(b.view())); }
  friend std::string operator+(const char* a, const SharedText& b) { return std::string(a) + b; }
  friend std::string operator+(const SharedText& a, std::string_view b) { return a.str().append(b); }
  friend std::string operator+(const SharedText& a, const std::string& b) { return a.str().append(b); }
  friend std::string operator+(const SharedText& a, const char* b) { return a.str().append(b); }
  friend std::string operator+(const SharedText& a, const SharedText& b) { return a.str().append(b.view()); }

 private:
  friend class TextArena;
  struct Adopt {};
  SharedText(Adopt, const char* chars) noexcept : chars_(chars) {}

  const shared_text_detail::TextHeader* header() const noexcept {
    return reinterpret_cast<const shared_text_detail::TextHeader*>(chars_ - sizeof(shared_text_detail::TextHeader));
  }
  shared_text_detail::Block* block() const noexcept;
  void retain() const noexcept {
    if (chars_) block()->references.fetch_add(1, std::memory_order_relaxed);
  }
  void release() noexcept;

  const char* chars_ = nullptr;  // none for the empty text
};

std::ostream& operator<<(std::ostream& out, const SharedText& text);

template <>
struct std::hash<SharedText> {
  size_t operator()(const SharedText& text) const noexcept { return std::hash<std::string_view>{}(text.view()); }
};

// Packs texts into shared blocks for the records of one catalogue, filled by one thread. The texts
// it makes keep their blocks alive; the arena itself may go first.
class TextArena {
 public:
  TextArena() = default;
  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;
  ~TextArena();

  SharedText make(std::string_view text);

 private:
  shared_text_detail::Block* current_ = nullptr;  // the block being filled; this arena holds a reference
};
