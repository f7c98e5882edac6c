#pragma once
// Every network request of the program: one GET with a byte limit, a per-read time-out and progress
// callbacks, thin wrappers returning JSON or text, and a request whose failures its caller words.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/json_value.hpp"
#include "net/memory_budget.hpp"
#include "platform/result.hpp"
#include "text/utf8_text.hpp"

using Bytes = std::string;  // raw body bytes

// Which addresses a request may reach. The maker's services (pairing, update feed, installer) are reached
// over https on every hop, redirects included; plain http is allowed there only to this computer.
enum class Reach { Anywhere, SecureOrLoopback };
using ByteCountFn = std::function<void(uint64_t)>;

inline constexpr uint64_t kApiByteLimit = 1073741824;           // 1 GiB: API answers and playlists
// What the JSON answers of one load may hold in memory at once (their bodies, and the parser's memory while
// one is read), however many are fetched side by side: as much as one answer may be long. The byte limit
// alone let each of three endless lists take 1 GiB and its parse as much again; so an answer can now also
// end before its limit when its load's other answers hold the rest, as the unreadable-answer text. What
// is counted is what is really held: a body's bytes as they arrive, and for its reading the memory of the
// parser for one list entry at a time, beyond the small room every answer has on top (the parser's
// padding and `kJsonEntryReadingMemory`), so that an answer as long as the limit is held whole.
inline constexpr uint64_t kAnswerMemoryBudget = kApiByteLimit;
inline constexpr std::chrono::milliseconds kApiReadTimeout{120000};

// GET `url`; the body (decoded, at most `limit` bytes; longer bodies are cut silently) or an error text.
// The body's buffer grows in place, never past `limit`.
// `on_total` gets the announced size at most once; `on_progress` the byte count of every read.
Result<Bytes> http_get(const std::string& url, uint64_t limit, std::chrono::milliseconds read_timeout,
                       const ByteCountFn& on_total, const ByteCountFn& on_progress,
                       Reach reach = Reach::Anywhere);

// `http_get` with the API limit and a 120 s read time-out (tests shorten it), decoded as UTF-8 with
// invalid sequences replaced.
Result<std::string> http_get_text(const std::string& url, const ByteCountFn& on_total,
                                  const ByteCountFn& on_progress,
                                  std::chrono::milliseconds read_timeout = kApiReadTimeout);

// `http_get` with the API limit and a 120 s read time-out, then the body parsed as one JSON value.
// The body and its parse take their memory from `budget`, shared with the other answers of a load (a
// budget of `kAnswerMemoryBudget` of their own when none is given): a body grows only as far as the
// budget allows (and is never longer than the whole budget), and a body cut short by it, or one whose
// reading would need more than is left, is the unreadable-answer text.
Result<JsonValue> http_get_json(const std::string& url, const ByteCountFn& on_total,
                                const ByteCountFn& on_progress,
                                std::chrono::milliseconds read_timeout = kApiReadTimeout,
                                Reach reach = Reach::Anywhere, std::shared_ptr<MemoryBudget> budget = nullptr);

// A JSON answer as a checked document, or the error text; for an answer that failed for memory, why.
struct JsonAnswer {
  Result<JsonDocument> document;
  // Set when the budget could not hold the answer (its body, or what its reading needed) or the body
  // passed the limit: `CrowdedOut` when what the budget's other holders held was missing (alone it may
  // well be read), `TooLarge` when the whole budget or the limit is too small for it.
  std::optional<MemoryShortfall> shortfall;
};

// The same as `http_get_json`, keeping the checked document so that a long list can be walked entry by
// entry; the document holds the body and the parser's part of the budget until it is dropped.
JsonAnswer http_get_json_document(const std::string& url, const ByteCountFn& on_total,
                                  const ByteCountFn& on_progress,
                                  std::chrono::milliseconds read_timeout = kApiReadTimeout,
                                  std::shared_ptr<MemoryBudget> budget = nullptr);

// A request with its own headers and body, for a caller that words its failures itself.
struct HttpExchange {
  std::string url;
  bool post = false;
  std::vector<std::string> headers;  // "Name: value" lines
  std::optional<std::string> body;   // sent as is
  uint64_t limit = 0;                // longer bodies are cut silently
  std::chrono::milliseconds read_timeout{0};
  Reach reach = Reach::Anywhere;
};

// How far an exchange got: no answer, an error status, an answer cut off, or a whole body.
enum class HttpStage { Transport, Status, Body, Done };

struct HttpAnswer {
  HttpStage stage = HttpStage::Done;
  long status = 0;          // the error status
  std::string description;  // what failed, free of the address
  Bytes body;               // the whole body when done
};

// Sends `request` with the same redirect and reach rules as `http_get`.
HttpAnswer http_exchange(const HttpExchange& request);

// The announced size of a Content-Length value: trimmed, an optional "+", decimal digits fitting 64 bits.
std::optional<uint64_t> parse_content_length(std::string_view value);

// Whether `url` may be reached under `reach`: https, or http to localhost, 127.0.0.0/8 or [::1].
bool reachable(const std::string& url, Reach reach);

