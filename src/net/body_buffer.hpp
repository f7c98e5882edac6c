#pragma once
// The bytes of an answer as they arrive, in one run of memory that grows in place: its pages are
// mapped from the system and moved, never copied, when it grows, and only the pages written take
// memory. A body of any length therefore holds about its own size, never a doubled or a second copy.
#include <cstddef>
#include <string>
#include <string_view>

class BodyBuffer {
 public:
  BodyBuffer() = default;
  BodyBuffer(BodyBuffer&& other) noexcept;
  BodyBuffer& operator=(BodyBuffer&& other) noexcept;
  BodyBuffer(const BodyBuffer&) = delete;
  BodyBuffer& operator=(const BodyBuffer&) = delete;
  ~BodyBuffer();

  // Room for `bytes` in all (written or not); false when the system has no room for it.
  bool reserve(size_t bytes);
  // Appends within the capacity; the caller has reserved for it.
  void append(const char* data, size_t size);

  const char* data() const { return data_; }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  std::string_view view() const { return {data_, size_}; }

  // The bytes as a string; the buffer's pages are given back as they are copied, so that the two are
  // never both whole. The buffer is empty afterwards.
  std::string take_string();

 private:
  void release();

  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;  // whole pages, mapped; zero when nothing is
};
