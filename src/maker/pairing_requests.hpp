#pragma once
// The requests to the pairing service: JSON answers of at most 10 MiB, 15 s per read, over https on every
// hop, and failure texts that name only the service's host.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "net/http.hpp"
#include "net/json_value.hpp"
#include "platform/result.hpp"

inline constexpr uint64_t kPairingByteLimit = 10485760;  // 10 MiB: pairing answers
inline constexpr std::chrono::milliseconds kPairingReadTimeout{15000};

// A prepared request to the pairing service.
struct PairingRequest {
  std::string url;
  std::string method;         // "GET" or "POST"
  std::string authorization;  // the whole header value, empty for none
  std::chrono::milliseconds read_timeout = kPairingReadTimeout;
  Reach reach = Reach::SecureOrLoopback;
};

// GET with "Authorization: Bearer {secret}"; the JSON answer or an error text.
Result<JsonValue> pairing_get(const std::string& url, const std::string& secret);
// POST of a JSON body; the JSON answer or an error text.
Result<JsonValue> pairing_post(const std::string& url, const std::string& json_body);
// The shared second half of both: sends `request` (with `body` as JSON when given) and reads the answer.
// Failure texts name the host of the request's address, never its path or query.
Result<JsonValue> pairing_exchange(const PairingRequest& request, const std::optional<std::string>& body);
