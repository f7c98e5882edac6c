#pragma once
// Talking to the pairing service: the device secret, registration, the playlist sent from a phone, and
// the small texts around them (pairing page address and its QR code, TV code).
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "maker/pairing_records.hpp"
#include "platform/build_config.hpp"
#include "platform/result.hpp"
#include "store/model.hpp"

inline constexpr std::string_view kSecretAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Fills the span with secure random bytes; false when it could not.
using RandomFill = std::function<bool(std::span<uint8_t>)>;

// A fresh secret of 32 to 48 characters of `kSecretAlphabet`, or nothing when the system's secure
// random source fails: a guessable secret would let others act as this computer.
std::optional<std::string> new_device_secret();
std::optional<std::string> new_device_secret(const RandomFill& fill);

// The `Device` the service issues for `secret`, or an error text. `origin` is the service's scheme and host.
Result<Device> register_device(const std::string& secret, std::string_view origin = build_config::pairing_origin());

// The playlist waiting at the service, nothing when none is, or an error text.
Result<std::optional<RemotePlaylist>> fetch_remote_playlist(const std::string& secret,
                                                            std::string_view origin = build_config::pairing_origin());

// The web page the phone opens to send a playlist to this computer.
std::string pairing_page_url(const Device& device, std::string_view origin = build_config::pairing_origin());

// `text` as a QR code at error-correction level M; nothing when it is too long for any symbol.
std::optional<QrMatrix> qr_matrix(const std::string& text);

// A six-character code as "ABC-123"; any other code unchanged.
std::string format_tv_code(std::string_view code);
