/*
 * Creates the secret that identifies this computer to the pairing service and uses it there.
 * new_device_secret draws random bytes and keeps those that map without bias onto the 62-character
 * alphabet, topping up until there are at least 32 characters. register_device posts the secret
 * and expects a code and a pin back, and fetch_remote_playlist reads the waiting playlist with the
 * secret as a bearer token. The pairing page address, its QR matrix and the dashed TV code are all
 * derived from the resulting Device.
 */
#include "maker/pairing_client.hpp"

#include <qrencode.h>

#include <array>
#include <cerrno>
#include <memory>

#include "maker/pairing_requests.hpp"
#include "platform/secure_random.hpp"
#include "store/json_write.hpp"
#include "text/entry_text.hpp"
#include "text/percent_encoding.hpp"
#include "text/white_space.hpp"

namespace {

// One draw keeps on average 48 × 248 / 256, about 46.5, of its bytes.
constexpr size_t kSecretBytes = 48;
constexpr size_t kShortestSecret = 32;
constexpr size_t kTopUpCharacters = 8;
// Bytes 248 to 255 are dropped, so each of the 62 characters has exactly four byte values behind
// it.
constexpr uint8_t kLargestUnbiasedByte = 247;  // 248 = 4 x 62: bytes above would favour early letters

// The characters of one draw of random bytes; nothing when no random bytes could be had.
std::optional<std::string> secret_characters(const RandomFill& fill) {
  std::array<uint8_t, kSecretBytes> bytes{};
  if (!fill || !fill(bytes)) return std::nullopt;
  std::string text;
  for (uint8_t byte : bytes) {
    // A dropped byte only shortens the text, so one draw can give fewer than 48 characters.
    if (byte > kLargestUnbiasedByte) continue;
    // Example: byte 70 gives 70 % 62 = 8, the ninth character, 'I'.
    text.push_back(kSecretAlphabet[byte % kSecretAlphabet.size()]);
  }
  return text;
}

size_t utf8_length(std::string_view text) {
  size_t count = 0;
  // Counts every byte that is not a continuation byte (10xxxxxx), which is one per character.
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// Byte offset of the character at position `index`.
size_t utf8_offset(std::string_view text, size_t index) {
  size_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // An index past the last character falls through to text.size().
    if (seen == index) return i;
    ++seen;
  }
  return text.size();
}

constexpr std::string_view kUnexpectedAnswer = "The pairing service sent an unexpected answer.";

std::string api_base(std::string_view origin) { return std::string(origin) + "/api/tv"; }

// A JSON string with the characters JSON requires escaped; the secret is plain letters and digits, but
// the text is built right for any input.
std::string json_string(std::string_view text) {
  std::string out;
  append_json_string(out, text);
  return out;
}

// A member that is a non-empty string, as sent.
std::optional<std::string> non_empty_string(const JsonValue& answer, std::string_view key) {
  const JsonValue* member = answer.find(key);
  const std::string* text = member ? member->as_string() : nullptr;
  if (!text || text->empty()) return std::nullopt;
  return *text;
}

std::string trimmed_string(const JsonValue& answer, std::string_view key) {
  const JsonValue* member = answer.find(key);
  const std::string* text = member ? member->as_string() : nullptr;
  // A missing or non-string member gives an empty string, just as whitespace alone does.
  return text ? std::string(trim_white_space(*text)) : std::string();
}

// An integer member that fits in signed 64 bits; 0 for anything else.
int64_t signed_integer(const JsonValue& answer, std::string_view key) {
  const JsonValue* member = answer.find(key);
  if (!member) return 0;
  if (const uint64_t* n = member->as_unsigned()) {
    // A number above INT64_MAX gives 0 instead of wrapping to a negative value.
    return *n <= static_cast<uint64_t>(INT64_MAX) ? static_cast<int64_t>(*n) : 0;
  }
  if (const int64_t* n = member->as_negative()) return *n;
  return 0;
}

}  // namespace

Result<Device> register_device(const std::string& secret, std::string_view origin) {
  Result<JsonValue> answer = pairing_post(api_base(origin) + "/register", "{\"secret\":" + json_string(secret) + "}");
  if (!answer) return error_text(answer.error());
  std::optional<std::string> code = non_empty_string(answer.value(), "code");
  std::optional<std::string> pin = non_empty_string(answer.value(), "pin");
  // An answer must carry both code and pin as non-empty strings; anything less is the
  // unexpected-answer error.
  if (!code || !pin) return error_text(std::string(kUnexpectedAnswer));
  return Device{*code, *pin};
}

Result<std::optional<RemotePlaylist>> fetch_remote_playlist(const std::string& secret, std::string_view origin) {
  Result<JsonValue> answer = pairing_get(api_base(origin) + "/playlist", secret);
  if (!answer) return error_text(answer.error());
  RemotePlaylist playlist;
  playlist.link = trimmed_string(answer.value(), "link");
  // An empty link (missing, not a string, or only whitespace) means nothing is waiting. That is a
  // success with no playlist, not an error.
  if (playlist.link.empty()) return std::optional<RemotePlaylist>();
  playlist.name = entry_text(trimmed_string(answer.value(), "name"));  // stored in the library and shown
  // A missing or unusable updatedAt gives 0.
  playlist.updated_at = signed_integer(answer.value(), "updatedAt");
  return std::optional<RemotePlaylist>(std::move(playlist));
}

std::optional<std::string> new_device_secret() {
  return new_device_secret([](std::span<uint8_t> out) { return fill_secure_random(out); });
}

std::optional<std::string> new_device_secret(const RandomFill& fill) {
  std::optional<std::string> secret = secret_characters(fill);
  if (!secret) return std::nullopt;
  // Each top-up is a full secret of at least 32 characters, of which only the first 8 are kept. A
  // first draw of 30 therefore becomes 38, which keeps every result between 32 and 48 characters.
  while (secret->size() < kShortestSecret) {
    std::optional<std::string> more = new_device_secret(fill);
    if (!more) return std::nullopt;
    secret->append(more->substr(0, kTopUpCharacters));
  }
  return secret;
}

std::string pairing_page_url(const Device& device, std::string_view origin) {
  // Code and pin are percent-encoded because they travel as query values.
  return std::string(origin) + "/tv?code=" + percent_encode(device.code) + "&pin=" + percent_encode(device.pin);
}

std::optional<QrMatrix> qr_matrix(const std::string& text) {
  // Case-sensitive with the encoder's own choice of segment modes, version and mask.
  std::unique_ptr<QRcode, void (*)(QRcode*)> code(QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1),
                                                  QRcode_free);
  // The unique_ptr hands the symbol back to QRcode_free on every path, the null and empty cases
  // included.
  if (!code || code->width <= 0) return std::nullopt;
  QrMatrix matrix;
  matrix.size = static_cast<uint32_t>(code->width);
  const size_t count = static_cast<size_t>(matrix.size) * matrix.size;
  matrix.modules.resize(count);
  // libqrencode sets bit 0 of each byte for a dark module; the other bits carry flags that are
  // ignored here.
  for (size_t i = 0; i < count; ++i) matrix.modules[i] = (code->data[i] & 1) != 0;
  return matrix;
}

std::string format_tv_code(std::string_view code) {
  // Counts characters, not bytes, so six multi-byte characters still get the dash. "ABC123"
  // becomes "ABC-123", and a seven-character code is returned as it came.
  if (utf8_length(code) != 6) return std::string(code);
  // The dash goes at the byte offset of the fourth character, so it never splits a character.
  size_t middle = utf8_offset(code, 3);
  return std::string(code.substr(0, middle)) + "-" + std::string(code.substr(middle));
}
