#pragma once
// Per-user protection of stored files. Protected bytes are the marker "KVP1", a 12-byte random nonce,
// the AES-256-GCM ciphertext of the whole text and its 16-byte tag; the marker is the additional
// authenticated data. The key is 32 random bytes in ${XDG_CONFIG_HOME:-$HOME/.config}/kaldora-view/
// storage.key (folder 0700, file 0600), made once on the first protect and kept outside the data
// folder, so that a copied data folder does not carry its key. A key file of the wrong size, or a named
// pipe, device, socket or folder in its place, is moved aside (storage.key.damaged-{unix seconds}) by
// the next protect, which then makes a new key.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.hpp"
#include "platform/result.hpp"

inline constexpr std::string_view kProtectionMarker = "KVP1";

// Where the key lives, or none when neither XDG_CONFIG_HOME nor HOME gives an absolute folder.
std::optional<std::filesystem::path> storage_key_path();

// The stored bytes for `text`; fails when the key cannot be read or made.
Result<std::string> protect_stored_text(std::string_view text);

// The text of stored bytes: bytes with the marker are decrypted and verified (a missing, short or
// unreadable key or a bad tag fails); bytes without it are plain text and come back unchanged.
// `spare_capacity` extra bytes are reserved behind the text for parsers that read past its end.
Result<std::string> unprotect_stored_bytes(std::string_view bytes, size_t spare_capacity = 0);
// The same in place: `bytes` become the text, keeping their capacity; on failure they are left as
// they were or cleared. Saves a second buffer of the file's size.
Result<Done> unprotect_stored_bytes_in_place(std::string& bytes);

// A stored file read and unprotected in one pass, without a copy of the file besides its text:
// `room_for(size)` is called once with the size of the text and returns where to put exactly that many
// bytes (the caller may reserve more behind them). The ciphertext is read there and decrypted where it
// lies, piece by piece while each piece is still in the processor's caches. Fails as
// unprotect_stored_bytes does, when the file cannot be read, or when `room_for` returns null; text that
// fails its check is wiped from the room.
Result<Done> read_stored_file(const std::filesystem::path& path, const std::function<char*(size_t)>& room_for);

// Protects a text handed over in pieces, so that a large text (a whole catalogue) never needs to be
// held twice. The bytes are those protect_stored_text gives for the pieces joined: `header`, then the
// ciphertext of each piece in order, then the bytes of `finish`.
class PieceProtector {
 public:
  // Fails when the key cannot be read or made or there is no randomness for the nonce.
  static Result<PieceProtector> start();
  PieceProtector(PieceProtector&&) noexcept;
  PieceProtector& operator=(PieceProtector&&) noexcept;
  ~PieceProtector();

  // The marker and the nonce.
  const std::string& header() const;
  // Replaces `out` with the ciphertext of the next piece; false when encryption fails.
  bool protect(std::string_view piece, std::string& out);
  // The tag over everything protected; the protector is spent afterwards.
  Result<std::string> finish();

 private:
  struct State;
  explicit PieceProtector(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};
