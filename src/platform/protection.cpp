#include "platform/protection.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/files.hpp"
#include "platform/secure_random.hpp"

namespace {

constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
using Key = std::array<uint8_t, kKeySize>;

bool is_absolute_text(const char* value) { return value && value[0] == '/'; }

std::optional<Key> read_key(const std::filesystem::path& path) {
  Result<int> opened = open_regular_file(path);  // a pipe in its place must not hold the start
  if (!opened) return std::nullopt;
  const int fd = opened.value();
  Key key{};
  uint8_t extra = 0;
  size_t done = 0;
  while (done < kKeySize) {
    ssize_t got = ::read(fd, key.data() + done, kKeySize - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  bool exact = done == kKeySize && ::read(fd, &extra, 1) == 0;
  ::close(fd);
  if (!exact) return std::nullopt;
  return key;
}

// Linked into place whole, so that a crash never leaves a short key and a key, once there, is never
// replaced (a thread or process that made one first wins).
bool create_key(const std::filesystem::path& path) {
  if (!create_private_folders(path.parent_path())) return false;
  Key key{};
  if (!fill_secure_random(key)) return false;
  return create_file_once(path, std::string_view(reinterpret_cast<const char*>(key.data()), key.size())).ok();
}

int64_t unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Whether what stands at the key's path can never be read as a key: a regular file of the wrong size (a
// crash while an older version made it, or a damaged disk), or no file at all (a named pipe, a device, a
// socket or a folder, also behind a link). A key that cannot be read for now (no permission) is none
// of these and stays.
bool is_unusable_key(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;  // missing, dangling or unreadable: left as it is
  if (!S_ISREG(info.st_mode)) return true;
  return info.st_size != static_cast<off_t>(kKeySize);
}

// A key that can never be read is kept under storage.key.damaged-{unix seconds} (a link is moved, not
// what it points to) so that a new key can be made: otherwise no save would succeed, and a session's
// changes would be lost at the next start. Files protected under it could not be read anyway; the store
// keeps those aside itself.
void set_aside_unusable_key(const std::filesystem::path& path) {
  if (!is_unusable_key(path)) return;
  std::string stem = path.string() + ".damaged-" + std::to_string(unix_now());
  std::filesystem::path destination = stem;
  for (int n = 2; exists_or_is_link(destination) && n < 1000; ++n) destination = stem + "-" + std::to_string(n);
  std::rename(path.c_str(), destination.c_str());
}

std::optional<Key> load_or_create_key() {
  auto path = storage_key_path();
  if (!path) return std::nullopt;
  if (auto key = read_key(*path)) return key;
  // Threads of this process that protect at the same time make the key once.
  static std::mutex creating;
  std::lock_guard lock(creating);
  if (auto key = read_key(*path)) return key;  // made by another thread meanwhile
  set_aside_unusable_key(*path);
  if (!exists_or_is_link(*path) && !create_key(*path)) return std::nullopt;
  return read_key(*path);
}

struct CipherFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;

const auto* marker_bytes() { return reinterpret_cast<const unsigned char*>(kProtectionMarker.data()); }

bool encrypt(const Key& key, const uint8_t* nonce, std::string_view text, unsigned char* out, unsigned char* tag) {
  Cipher context(EVP_CIPHER_CTX_new());
  int length = 0;
  return context && EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
         EVP_EncryptUpdate(context.get(), nullptr, &length, marker_bytes(),
                           static_cast<int>(kProtectionMarker.size())) == 1 &&
         EVP_EncryptUpdate(context.get(), out, &length, reinterpret_cast<const unsigned char*>(text.data()),
                           static_cast<int>(text.size())) == 1 &&
         EVP_EncryptFinal_ex(context.get(), out + length, &length) == 1 &&
         EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
}

bool decrypt(const Key& key, const unsigned char* nonce, std::string_view ciphertext, const unsigned char* tag,
             unsigned char* out) {
  Cipher context(EVP_CIPHER_CTX_new());
  int length = 0;
  return context && EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
         EVP_DecryptUpdate(context.get(), nullptr, &length, marker_bytes(),
                           static_cast<int>(kProtectionMarker.size())) == 1 &&
         EVP_DecryptUpdate(context.get(), out, &length, reinterpret_cast<const unsigned char*>(ciphertext.data()),
                           static_cast<int>(ciphertext.size())) == 1 &&
         EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, const_cast<unsigned char*>(tag)) == 1 &&
         EVP_DecryptFinal_ex(context.get(), out + length, &length) == 1;
}

}  // namespace

std::optional<std::filesystem::path> storage_key_path() {
  std::filesystem::path config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); is_absolute_text(xdg)) config = xdg;
  else if (const char* home = std::getenv("HOME"); is_absolute_text(home)) config = std::filesystem::path(home) / ".config";
  else return std::nullopt;
  return config / "kaldora-view" / "storage.key";
}

Result<std::string> protect_stored_text(std::string_view text) {
  if (text.size() > static_cast<size_t>(INT32_MAX)) return Result<std::string>::failure("Text too large to protect");
  auto key = load_or_create_key();
  if (!key) return Result<std::string>::failure("The storage key could not be read or made");
  std::string out(kProtectionMarker.size() + kNonceSize + text.size() + kTagSize, '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(out.data());
  std::copy(kProtectionMarker.begin(), kProtectionMarker.end(), out.begin());
  unsigned char* nonce = bytes + kProtectionMarker.size();
  if (!fill_secure_random(std::span<uint8_t>(nonce, kNonceSize)))
    return Result<std::string>::failure("No secure randomness for the nonce");
  unsigned char* ciphertext = nonce + kNonceSize;
  if (!encrypt(*key, nonce, text, ciphertext, ciphertext + text.size()))
    return Result<std::string>::failure("Encryption failed");
  return out;
}

struct PieceProtector::State {
  Cipher context{EVP_CIPHER_CTX_new()};
  std::string header;
  size_t protected_bytes = 0;
};

PieceProtector::PieceProtector(std::unique_ptr<State> state) : state_(std::move(state)) {}
PieceProtector::PieceProtector(PieceProtector&&) noexcept = default;
PieceProtector& PieceProtector::operator=(PieceProtector&&) noexcept = default;
PieceProtector::~PieceProtector() = default;

Result<PieceProtector> PieceProtector::start() {
  auto key = load_or_create_key();
  if (!key) return Result<PieceProtector>::failure("The storage key could not be read or made");
  auto state = std::make_unique<State>();
  state->header.assign(kProtectionMarker);
  state->header.resize(kProtectionMarker.size() + kNonceSize);
  auto* nonce = reinterpret_cast<unsigned char*>(state->header.data()) + kProtectionMarker.size();
  if (!fill_secure_random(std::span<uint8_t>(nonce, kNonceSize)))
    return Result<PieceProtector>::failure("No secure randomness for the nonce");
  int length = 0;
  if (!state->context ||
      EVP_EncryptInit_ex(state->context.get(), EVP_aes_256_gcm(), nullptr, key->data(), nonce) != 1 ||
      EVP_EncryptUpdate(state->context.get(), nullptr, &length, marker_bytes(),
                        static_cast<int>(kProtectionMarker.size())) != 1)
    return Result<PieceProtector>::failure("Encryption failed");
  return PieceProtector(std::move(state));
}

const std::string& PieceProtector::header() const { return state_->header; }

bool PieceProtector::protect(std::string_view piece, std::string& out) {
  // The whole text's limit of protect_stored_text, so that both read back alike.
  state_->protected_bytes += piece.size();
  if (!state_->context || piece.size() > static_cast<size_t>(INT32_MAX) ||
      state_->protected_bytes > static_cast<size_t>(INT32_MAX))
    return false;
  out.resize(piece.size());
  int length = 0;
  if (EVP_EncryptUpdate(state_->context.get(), reinterpret_cast<unsigned char*>(out.data()), &length,
                        reinterpret_cast<const unsigned char*>(piece.data()), static_cast<int>(piece.size())) != 1)
    return false;
  out.resize(static_cast<size_t>(length));  // GCM is a stream mode: all of it, at once
  return true;
}

Result<std::string> PieceProtector::finish() {
  if (!state_->context) return Result<std::string>::failure("Encryption failed");
  unsigned char rest[16];
  int length = 0;
  std::string tag(kTagSize, '\0');
  const bool done = EVP_EncryptFinal_ex(state_->context.get(), rest, &length) == 1 && length == 0 &&
                    EVP_CIPHER_CTX_ctrl(state_->context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) == 1;
  state_->context.reset();
  if (!done) return Result<std::string>::failure("Encryption failed");
  return tag;
}

Result<std::string> unprotect_stored_bytes(std::string_view bytes, size_t spare_capacity) {
  if (bytes.substr(0, kProtectionMarker.size()) != kProtectionMarker) {
    std::string text;
    text.reserve(bytes.size() + spare_capacity);
    text.assign(bytes);
    return text;
  }
  size_t overhead = kProtectionMarker.size() + kNonceSize + kTagSize;
  if (bytes.size() < overhead || bytes.size() - overhead > static_cast<size_t>(INT32_MAX))
    return Result<std::string>::failure("Protected data is damaged");
  auto key = read_key(storage_key_path().value_or(std::filesystem::path()));
  if (!key) return Result<std::string>::failure("The storage key could not be read");
  const auto* start = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* nonce = start + kProtectionMarker.size();
  std::string_view ciphertext = bytes.substr(kProtectionMarker.size() + kNonceSize, bytes.size() - overhead);
  const unsigned char* tag = start + bytes.size() - kTagSize;
  std::string text;
  text.reserve(ciphertext.size() + spare_capacity);
  text.resize(ciphertext.size());
  if (!decrypt(*key, nonce, ciphertext, tag, reinterpret_cast<unsigned char*>(text.data())))
    return Result<std::string>::failure("Protected data could not be verified");
  return text;
}

namespace {

// Reads exactly `size` bytes; false at an error or an early end.
bool read_exactly(int fd, void* into, size_t size) {
  auto* at = static_cast<char*>(into);
  while (size > 0) {
    const ssize_t got = ::read(fd, at, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

// True when nothing follows: the file did not grow after its size was taken.
bool at_end_of_file(int fd) {
  char extra = 0;
  ssize_t got = 0;
  do got = ::read(fd, &extra, 1);
  while (got < 0 && errno == EINTR);
  return got == 0;
}

struct ClosedAtEnd {
  int fd;
  ~ClosedAtEnd() { ::close(fd); }
};

// The ciphertext of `size` bytes read into `out` and decrypted there piece by piece, then checked
// against the tag that follows it.
bool read_and_decrypt(int fd, const Key& key, const unsigned char* nonce, size_t size, unsigned char* out) {
  constexpr size_t kPiece = size_t{1} << 20;
  Cipher context(EVP_CIPHER_CTX_new());
  int length = 0;
  if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
      EVP_DecryptUpdate(context.get(), nullptr, &length, marker_bytes(), static_cast<int>(kProtectionMarker.size())) != 1) {
    return false;
  }
  for (size_t done = 0; done < size;) {
    const size_t piece = std::min(kPiece, size - done);
    if (!read_exactly(fd, out + done, piece) ||
        EVP_DecryptUpdate(context.get(), out + done, &length, out + done, static_cast<int>(piece)) != 1) {
      return false;
    }
    done += piece;
  }
  std::array<unsigned char, kTagSize> tag{};
  return read_exactly(fd, tag.data(), tag.size()) && at_end_of_file(fd) &&
         EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1 &&
         EVP_DecryptFinal_ex(context.get(), out + size, &length) == 1;
}

}  // namespace

Result<Done> read_stored_file(const std::filesystem::path& path, const std::function<char*(size_t)>& room_for) {
  Result<int> opened = open_regular_file(path);
  if (!opened) return Result<Done>::failure("Could not open " + path.string() + ": " + opened.error());
  const int fd = opened.value();
  ClosedAtEnd closed{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return Result<Done>::failure("Could not read " + path.string());
  const auto size = static_cast<size_t>(info.st_size);
  std::array<unsigned char, kProtectionMarker.size() + kNonceSize> header{};
  const size_t head = std::min(size, header.size());
  if (!read_exactly(fd, header.data(), head)) return Result<Done>::failure("Could not read " + path.string());
  const bool marked = head == header.size() && std::equal(kProtectionMarker.begin(), kProtectionMarker.end(), header.begin());
  if (!marked) {  // plain text, as written before protection
    char* room = room_for(size);
    if (!room) return Result<Done>::failure("Out of memory");
    std::memcpy(room, header.data(), head);
    if (!read_exactly(fd, room + head, size - head) || !at_end_of_file(fd))
      return Result<Done>::failure("Could not read " + path.string());
    return Done{};
  }
  if (size < header.size() + kTagSize || size - header.size() - kTagSize > static_cast<size_t>(INT32_MAX))
    return Result<Done>::failure("Protected data is damaged");
  auto key = read_key(storage_key_path().value_or(std::filesystem::path()));
  if (!key) return Result<Done>::failure("The storage key could not be read");
  const size_t text_size = size - header.size() - kTagSize;
  char* room = room_for(text_size);
  if (!room) return Result<Done>::failure("Out of memory");
  if (!read_and_decrypt(fd, *key, header.data() + kProtectionMarker.size(), text_size, reinterpret_cast<unsigned char*>(room))) {
    std::memset(room, 0, text_size);  // no unverified text is left behind
    return Result<Done>::failure("Protected data could not be verified");
  }
  return Done{};
}

Result<Done> unprotect_stored_bytes_in_place(std::string& bytes) {
  if (std::string_view(bytes).substr(0, kProtectionMarker.size()) != kProtectionMarker) return Done{};
  const size_t overhead = kProtectionMarker.size() + kNonceSize + kTagSize;
  if (bytes.size() < overhead || bytes.size() - overhead > static_cast<size_t>(INT32_MAX))
    return Result<Done>::failure("Protected data is damaged");
  auto key = read_key(storage_key_path().value_or(std::filesystem::path()));
  if (!key) return Result<Done>::failure("The storage key could not be read");
  auto* start = reinterpret_cast<unsigned char*>(bytes.data());
  std::array<unsigned char, kNonceSize> nonce{};
  std::array<unsigned char, kTagSize> tag{};
  std::copy_n(start + kProtectionMarker.size(), kNonceSize, nonce.begin());
  std::copy_n(start + bytes.size() - kTagSize, kTagSize, tag.begin());
  const size_t text_size = bytes.size() - overhead;
  unsigned char* ciphertext = start + kProtectionMarker.size() + kNonceSize;
  // Decrypted over itself (the cipher allows exactly that overlap), then moved to the front.
  const bool verified = decrypt(*key, nonce.data(),
                                std::string_view(reinterpret_cast<const char*>(ciphertext), text_size), tag.data(), ciphertext);
  if (!verified) {
    bytes.clear();
    return Result<Done>::failure("Protected data could not be verified");
  }
  std::memmove(start, ciphertext, text_size);
  bytes.resize(text_size);
  return Done{};
}
