#pragma once
// Every network request of the program: one GET with a byte limit, a per-read time-out and progress
// callbacks, thin wrappers returning JSON or text, and the pairing service exchange.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/result.hpp"

using Bytes = std::string;  // raw body bytes
using ByteCountFn = std::function<void(uint64_t)>;

inline constexpr uint64_t kApiByteLimit = 1073741824;  // 1 GiB: API answers and playlists

// GET `url`; the body (decoded, at most `limit` bytes; longer bodies are cut silently) or an error text.
// `on_total` gets the announced size at most once; `on_progress` the byte count of every read.
Result<Bytes> http_get(const std::string& url, uint64_t limit, std::chrono::milliseconds read_timeout,
                       const ByteCountFn& on_total, const ByteCountFn& on_progress);

// `http_get` with the API limit and 120 s, decoded as UTF-8 with invalid sequences replaced.
Result<std::string> http_get_text(const std::string& url, const ByteCountFn& on_total,
                                  const ByteCountFn& on_progress);

std::string percent_encode(std::string_view text);
