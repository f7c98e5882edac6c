/*
 * Implements BodyBuffer over a private anonymous mapping. reserve rounds up to whole pages and
 * grows the mapping with mremap, which lets the kernel move it. append copies into room already
 * reserved. take_string copies the bytes out in 1 MiB pieces, giving each piece's pages back as it
 * goes, and then unmaps the buffer.
 */
#include "net/body_buffer.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

size_t page_size() {
  static const size_t size = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

size_t whole_pages(size_t bytes) {
  const size_t page = page_size();
  // Rounds up to whole pages: with 4096-byte pages, 5000 bytes become 8192.
  return (bytes + page - 1) / page * page;
}

constexpr size_t kCopyPiece = 1u << 20;

}  // namespace

BodyBuffer::BodyBuffer(BodyBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

BodyBuffer& BodyBuffer::operator=(BodyBuffer&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

BodyBuffer::~BodyBuffer() { release(); }

void BodyBuffer::release() {
  // The length unmapped is capacity_, the length that was mapped.
  if (data_) ::munmap(data_, capacity_);
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
}

bool BodyBuffer::reserve(size_t bytes) {
  // The buffer never shrinks; a request for less keeps the current mapping.
  if (bytes <= capacity_) return true;
  const size_t pages = whole_pages(bytes);
  // mremap may move the mapping, so pointers from data() or view() taken before a reserve no
  // longer hold after it.
  void* moved = data_ ? ::mremap(data_, capacity_, pages, MREMAP_MAYMOVE)
                      : ::mmap(nullptr, pages, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // On failure the old mapping, its bytes and capacity_ stay as they were.
  if (moved == MAP_FAILED) return false;
  data_ = static_cast<char*>(moved);
  capacity_ = pages;
  return true;
}

void BodyBuffer::append(const char* data, size_t size) {
  std::memcpy(data_ + size_, data, size);
  size_ += size;
}

std::string BodyBuffer::take_string() {
  std::string text;
  text.reserve(size_);
  for (size_t done = 0; done < size_; done += kCopyPiece) {
    const size_t piece = std::min(kCopyPiece, size_ - done);
    text.append(data_ + done, piece);
    ::madvise(data_ + done, piece, MADV_DONTNEED);  // whole pieces are whole pages
  }
  release();
  return text;
}
