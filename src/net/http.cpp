#include "net/http.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "text/ascii_case.hpp"
#include "text/white_space.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kUserAgent[] =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/131.0.0.0 Safari/537.36";
constexpr long kConnectTimeoutMs = 15000;
constexpr long kMaxRedirects = 8;
constexpr long kReadPiece = 65536;
constexpr uint64_t kFirstCapacity = 64u << 10;

struct CurlInit {
  CurlInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

void ensure_curl_initialised() {
  static CurlInit init;  // thread-safe once; libcurl's global set-up is not
}

struct RequestSpec {
  std::string url;
  bool post = false;
  std::vector<std::string> headers;
  const std::string* body = nullptr;  // POST body, sent as is
  uint64_t limit = 0;
  std::chrono::milliseconds read_timeout{0};
  const ByteCountFn* on_total = nullptr;
  const ByteCountFn* on_progress = nullptr;
  const StillWanted* wanted = nullptr;  // asked before the request and at every progress call
  Reach reach = Reach::Anywhere;
  std::shared_ptr<MemoryBudget> budget;  // what the body may take, shared with other requests; none: the limit alone
  size_t tail_room = 0;  // spare bytes kept after the body, outside the budget (the JSON parser's padding)
};

constexpr char kInsecureRefused[] = "an https address is required";

using Stage = HttpStage;

struct Outcome {
  Stage stage = Stage::Done;
  long status = 0;
  std::string description;  // what failed, free of the address
  BodyBuffer body;
  BudgetShare share;  // the body's memory, taken from the request's budget
  std::optional<MemoryShortfall> shortfall;  // the budget cut the body: why
  bool stopped = false;  // the caller stopped wanting it
};

// State of one transfer, reached from libcurl's callbacks.
struct Transfer {
  const RequestSpec* spec = nullptr;
  CURL* handle = nullptr;
  BodyBuffer body;
  BudgetShare share;  // covers the body's bytes; the body never writes past what it holds
  uint64_t allowance = 0;
  bool limit_reached = false;
  std::optional<MemoryShortfall> shortfall;  // the budget ended the body: why
  // Headers of the answer being received; reset by every status line (interim answers bring several).
  bool answer_start = true;  // the next header line is an answer's status line
  std::optional<std::string> content_length;
  std::optional<std::string> content_encoding;
  bool final_headers_done = false;
  bool total_reported = false;
  bool read_timed_out = false;
  bool stopped = false;     // the caller stopped wanting the transfer
  bool redirected = false;  // the answer was a redirect
  std::string redirect_to;  // where it leads; empty when the Location could not be resolved
  Clock::time_point last_activity = Clock::now();
  curl_off_t last_received = 0;
  std::exception_ptr callback_failure;

  void report_total() {
    if (total_reported) return;
    total_reported = true;
    if (!content_length) return;
    // A gzip body's Content-Length counts compressed bytes: no announced size then.
    if (content_encoding && !equals_ascii_nocase(trim_white_space(*content_encoding), "identity")) return;
    if (std::optional<uint64_t> total = parse_content_length(*content_length)) {
      if (spec->on_total && *spec->on_total) (*spec->on_total)(*total);
      // Room for the whole announced body at once (taking memory only as it is written), so that it never
      // needs to move; no more than the budget could ever let it hold.
      const uint64_t room = std::min<uint64_t>({*total, allowance, share.reachable()}) + spec->tail_room;
      if (!body.reserve(static_cast<size_t>(room))) throw std::bad_alloc();
    }
  }

  // Makes room for `extra` more bytes of body. The budget counts what the body really holds, its bytes
  // (the buffer's room beyond them takes no memory until written, and growing it copies nothing); false
  // when the budget has no room for them (the body ends there, as at its limit).
  bool make_room(uint64_t extra) {
    if (!share.resize(body.size() + extra)) return false;
    const uint64_t needed = body.size() + extra + spec->tail_room;
    if (needed <= body.capacity()) return true;
    const uint64_t ceiling = spec->limit + spec->tail_room;
    // Growing moves no bytes, so small steps cost little, and they keep the unwritten room (which
    // takes no memory, but the sanitizers give it shadow) small.
    const uint64_t grown = std::max<uint64_t>({needed, body.capacity() + body.capacity() / 8, kFirstCapacity});
    if (body.reserve(static_cast<size_t>(std::min(grown, ceiling)))) return true;
    throw std::bad_alloc();
  }
};

// One part of `url` as libcurl parses it; empty when the address or the part is missing.
std::string url_part(const std::string& url, CURLUPart part) {
  std::string text;
  CURLU* parsed = curl_url();
  if (!parsed) return text;
  char* value = nullptr;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
      curl_url_get(parsed, part, &value, 0) == CURLUE_OK && value) {
    text = value;
    curl_free(value);
  }
  curl_url_cleanup(parsed);
  return text;
}

// The absolute address a Location value leads to from the answer's own address; empty when it cannot be
// resolved.
std::string resolve_location(CURL* handle, const char* location) {
  char* current = nullptr;
  curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &current);
  std::string resolved;
  CURLU* url = curl_url();
  if (!url) return resolved;
  if (current && curl_url_set(url, CURLUPART_URL, current, 0) == CURLUE_OK &&
      curl_url_set(url, CURLUPART_URL, location, CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
    char* full = nullptr;
    if (curl_url_get(url, CURLUPART_URL, &full, 0) == CURLUE_OK && full) {
      resolved = full;
      curl_free(full);
    }
  }
  curl_url_cleanup(url);
  return resolved;
}

// Answers are read as libcurl reads them: libcurl hands over each answer's status line first and ends
// its headers with an empty line; the status and the redirect target come from libcurl itself, never
// from reading the lines again (a status line with two blanks or a header line starting with "HTTP/"
// once let a redirect pass unchecked).
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  t->last_activity = Clock::now();
  if (t->answer_start) {
    t->answer_start = false;
    t->content_length.reset();
    t->content_encoding.reset();
    t->final_headers_done = false;
    return line.size();
  }
  if (trim_white_space(line).empty()) {
    t->answer_start = true;
    long status = 0;
    curl_easy_getinfo(t->handle, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 100 && status < 200) return line.size();  // interim: the real answer follows
    curl_header* location = nullptr;
    if (status >= 300 && status < 400 &&
        curl_easy_header(t->handle, "Location", 0, CURLH_HEADER, -1, &location) == CURLHE_OK && location &&
        location->value && *location->value) {
      // libcurl follows any 3xx answer with a Location (its first); here the caller checks the target
      // before requesting it, and the redirect's own body is not read.
      t->redirect_to = resolve_location(t->handle, location->value);
      t->redirected = true;
      return 0;
    }
    t->final_headers_done = true;
    return line.size();
  }
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return line.size();
  std::string_view name = trim_white_space(line.substr(0, colon));
  std::string value(trim_white_space(line.substr(colon + 1)));
  if (equals_ascii_nocase(name, "content-length")) t->content_length = value;
  if (equals_ascii_nocase(name, "content-encoding")) t->content_encoding = value;
  return line.size();
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t incoming = size * count;
  try {
    t->last_activity = Clock::now();
    t->report_total();
    if (t->allowance == 0) {
      t->limit_reached = true;
      return 0;  // stops the transfer; the bytes so far are the answer
    }
    size_t taken = static_cast<size_t>(std::min<uint64_t>(incoming, t->allowance));
    if (!t->make_room(taken)) {
      // The load's answers hold all their budget: this body ends here, as at its limit.
      t->limit_reached = true;
      t->shortfall = t->share.shortfall_for(t->body.size() + taken);
      return 0;
    }
    t->body.append(data, taken);
    t->allowance -= taken;
    if (t->spec->on_progress && *t->spec->on_progress && taken > 0) (*t->spec->on_progress)(taken);
    if (t->allowance == 0) t->limit_reached = true;
    return taken == incoming ? incoming : 0;
  } catch (...) {
    t->callback_failure = std::current_exception();
    return 0;
  }
}

bool caller_wants(const RequestSpec& spec) { return !spec.wanted || still_wanted(*spec.wanted); }

// The per-read time-out and the caller's stop: libcurl calls this at least once a second (and after
// every read); no bytes for longer than the time-out, or a caller that no longer wants the answer, ends
// the transfer.
int on_tick(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (t->limit_reached) return 1;
  try {
    if (!caller_wants(*t->spec)) {
      t->stopped = true;
      return 1;
    }
  } catch (...) {
    t->callback_failure = std::current_exception();
    return 1;
  }
  Clock::time_point now = Clock::now();
  if (received != t->last_received) {
    t->last_received = received;
    t->last_activity = now;
  }
  curl_off_t connect_time = 0;
  curl_easy_getinfo(t->handle, CURLINFO_CONNECT_TIME_T, &connect_time);
  if (connect_time == 0) {  // still connecting: the connect time-out rules
    t->last_activity = now;
    return 0;
  }
  if (now - t->last_activity > t->spec->read_timeout) {
    t->read_timed_out = true;
    return 1;
  }
  return 0;
}

void replace_all(std::string& text, const std::string& what, const std::string& with) {
  if (what.empty()) return;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

// Parts of an address that must never reach a message: the address itself, its host, its user and
// password, its query values and longer path pieces.
std::vector<std::pair<std::string, std::string>> address_parts(const std::string& url) {
  std::vector<std::pair<std::string, std::string>> parts{{url, "the address"}};
  CURLU* parsed = curl_url();
  if (!parsed) return parts;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
    auto take = [&](CURLUPart part, const char* replacement, bool split) {
      char* value = nullptr;
      if (curl_url_get(parsed, part, &value, 0) == CURLUE_OK && value) {
        std::string text(value);
        curl_free(value);
        if (!split) {
          parts.emplace_back(text, replacement);
          return;
        }
        size_t start = 0;
        while (start <= text.size()) {
          size_t end = text.find_first_of("/&=", start);
          if (end == std::string::npos) end = text.size();
          if (end - start >= 4) parts.emplace_back(text.substr(start, end - start), replacement);
          start = end + 1;
        }
      }
    };
    take(CURLUPART_USER, "…", false);
    take(CURLUPART_PASSWORD, "…", false);
    take(CURLUPART_QUERY, "…", true);
    take(CURLUPART_PATH, "…", true);
    take(CURLUPART_HOST, "the server", false);
  }
  curl_url_cleanup(parsed);
  // Longest first, so that a part inside another is not replaced piecemeal.
  std::stable_sort(parts.begin(), parts.end(), [](auto& a, auto& b) { return a.first.size() > b.first.size(); });
  return parts;
}

std::string describe_failure(CURLcode code, const char* detail, bool read_timed_out, const RequestSpec& spec,
                             const std::string& effective_url, std::chrono::milliseconds read_timeout) {
  std::string text;
  if (read_timed_out) {
    auto seconds = std::chrono::duration<double>(read_timeout).count();
    std::string amount = seconds >= 1 ? std::to_string(static_cast<long long>(seconds)) + " s"
                                      : std::to_string(read_timeout.count()) + " ms";
    return std::string(curl_easy_strerror(CURLE_OPERATION_TIMEDOUT)) + ": nothing received for " + amount;
  }
  text = curl_easy_strerror(code);
  std::string more = detail ? detail : "";
  while (!more.empty() && (more.back() == '\n' || more.back() == '\r')) more.pop_back();
  if (!more.empty() && more != text) text += ": " + more;
  for (const std::string& url : {spec.url, effective_url}) {
    for (const auto& [part, replacement] : address_parts(url)) replace_all(text, part, replacement);
  }
  return text;
}

// Whether a request may go on from a redirect to `target`: the maker's services are reached over https on
// every hop (plain http only to this computer), and such a request that starts on https never leaves it.
// Every request reaches only http and https addresses, which libcurl enforces.
bool may_follow(const RequestSpec& spec, const std::string& target) {
  if (spec.reach == Reach::Anywhere) return true;
  if (!reachable(target, spec.reach)) return false;
  return !equals_ascii_nocase(url_part(spec.url, CURLUPART_SCHEME), "https") ||
         equals_ascii_nocase(url_part(target, CURLUPART_SCHEME), "https");
}

bool same_origin(const std::string& a, const std::string& b) {
  for (CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
    if (!equals_ascii_nocase(url_part(a, part), url_part(b, part))) return false;
  }
  return true;
}

// The request for the next hop, as libcurl would make it when following: a POST answered by 301, 302 or
// 303 becomes a GET without body, and the Authorization header goes only to the first request's origin.
RequestSpec next_hop(const RequestSpec& first, const RequestSpec& hop, std::string target, long status) {
  RequestSpec next = hop;
  next.url = std::move(target);
  if (next.post && status >= 301 && status <= 303) {
    next.post = false;
    next.body = nullptr;
  }
  if (!same_origin(first.url, next.url)) {
    std::erase_if(next.headers, [](const std::string& header) {
      return starts_with_ascii_nocase(header, "authorization:");
    });
  }
  return next;
}

// One request without following redirects; a redirect answer is marked in `t`.
CURLcode perform_hop(CURL* h, const RequestSpec& hop, Transfer& t, char* error_buffer) {
  curl_slist* raw_headers = nullptr;
  for (const std::string& header : hop.headers) raw_headers = curl_slist_append(raw_headers, header.c_str());
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(raw_headers, curl_slist_free_all);
  error_buffer[0] = '\0';

  curl_easy_setopt(h, CURLOPT_URL, hop.url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  curl_easy_setopt(h, CURLOPT_PROXY, "");  // proxy settings of the environment are not consulted
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "gzip");
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);  // a status of 400 or above: the body is not read
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_BUFFERSIZE, kReadPiece);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, on_tick);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
  if (hop.post) {
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, hop.body ? hop.body->data() : "");
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(hop.body ? hop.body->size() : 0));
  } else {
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  }
  const CURLcode code = curl_easy_perform(h);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);  // the list is freed here
  return code;
}

// Redirects are followed here rather than by libcurl, so that every target is checked against the
// request's reach before anything is sent to it.
Outcome perform(const RequestSpec& spec) {
  ensure_curl_initialised();
  Outcome outcome;
  const auto stopped_outcome = [&outcome] {
    outcome.stage = Stage::Transport;
    outcome.stopped = true;
    return std::move(outcome);
  };
  std::unique_ptr<CURL, void (*)(CURL*)> handle(curl_easy_init(), curl_easy_cleanup);
  if (!handle) {
    outcome.stage = Stage::Transport;
    outcome.description = curl_easy_strerror(CURLE_FAILED_INIT);
    return outcome;
  }
  if (!reachable(spec.url, spec.reach)) {
    outcome.stage = Stage::Transport;
    outcome.description = kInsecureRefused;
    return outcome;
  }
  CURL* h = handle.get();
  char error_buffer[CURL_ERROR_SIZE] = {0};
  RequestSpec hop = spec;
  Transfer t;
  CURLcode code = CURLE_OK;
  for (long redirects = 0;; ++redirects) {
    if (!caller_wants(spec)) return stopped_outcome();
    t = Transfer{};
    t.spec = &spec;
    t.handle = h;
    t.allowance = spec.limit;
    t.share = BudgetShare(spec.budget);
    code = perform_hop(h, hop, t, error_buffer);
    if (t.callback_failure) std::rethrow_exception(t.callback_failure);
    if (t.stopped) return stopped_outcome();
    if (!t.redirected) break;
    if (redirects == kMaxRedirects) {
      outcome.stage = Stage::Transport;
      outcome.description = std::string(curl_easy_strerror(CURLE_TOO_MANY_REDIRECTS)) + ": Maximum (" +
                            std::to_string(kMaxRedirects) + ") redirects followed";
      return outcome;
    }
    if (t.redirect_to.empty()) {
      outcome.stage = Stage::Transport;
      outcome.description = curl_easy_strerror(CURLE_URL_MALFORMAT);
      return outcome;
    }
    if (!may_follow(spec, t.redirect_to)) {
      outcome.stage = Stage::Transport;
      outcome.description = kInsecureRefused;
      return outcome;
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    hop = next_hop(spec, hop, std::move(t.redirect_to), status);
  }

  if (t.limit_reached || code == CURLE_OK) {
    if (code == CURLE_OK) t.report_total();  // an empty body reaches no write callback
    outcome.body = std::move(t.body);
    outcome.share = std::move(t.share);
    outcome.shortfall = t.shortfall;
    return outcome;
  }
  if (code == CURLE_HTTP_RETURNED_ERROR) {
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &outcome.status);
    outcome.stage = Stage::Status;
    return outcome;
  }
  char* effective = nullptr;
  curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective);
  outcome.description = describe_failure(code, error_buffer, t.read_timed_out, spec,
                                         effective ? std::string(effective) : std::string(), spec.read_timeout);
  outcome.stage = t.final_headers_done ? Stage::Body : Stage::Transport;
  return outcome;
}

std::string status_text(long status) {
  std::string code = std::to_string(status);
  if (status == 401 || status == 403) {
    return "The provider refused access (HTTP " + code +
           "). Check your login details and that your subscription is active.";
  }
  if (status == 404) return "Nothing was found at that address (HTTP 404). Check the address with your provider.";
  if (status == 429) return "The provider is limiting requests right now (HTTP 429). Wait a minute and try again.";
  if (status >= 500 && status <= 599) return "The provider's server had a problem (HTTP " + code + "). Try again later.";
  return "The server answered with an error (HTTP " + code + ").";
}

const char kUnreadableAnswer[] = "The server sent a response the app couldn't read. Check the server address.";

// A body with the part of its request's budget that it holds.
struct HeldBody {
  BodyBuffer bytes;
  BudgetShare share;
  std::optional<MemoryShortfall> shortfall;  // cut short by the budget: why
};

Result<HeldBody> fetch(const RequestSpec& spec) {
  Outcome outcome = perform(spec);
  if (outcome.stopped) return error_text(kDownloadStopped);
  switch (outcome.stage) {
    case Stage::Done:
      return HeldBody{std::move(outcome.body), std::move(outcome.share), outcome.shortfall};
    case Stage::Status:
      return error_text(status_text(outcome.status));
    case Stage::Body:
      return error_text("The download was interrupted (" + outcome.description + ").");
    case Stage::Transport:
      break;
  }
  return error_text("Couldn't reach the server. Check the address and your internet connection. (" +
                    outcome.description + ")");
}

RequestSpec get_request(const std::string& url, uint64_t limit, std::chrono::milliseconds read_timeout,
                        const ByteCountFn& on_total, const ByteCountFn& on_progress, Reach reach) {
  RequestSpec spec;
  spec.reach = reach;
  spec.url = url;
  spec.headers = {"Accept: */*"};
  spec.limit = limit;
  spec.read_timeout = read_timeout;
  spec.on_total = &on_total;
  spec.on_progress = &on_progress;
  return spec;
}

// An answer read as one JSON document. The body and then the parser take their memory from `budget` (a
// budget of their own when none is given); the document keeps the body and its part until it is dropped.
// A body the budget cut short, or one whose parse would pass the budget, is an unreadable answer, and so
// is a body the limit cut short, which is then too large.
JsonAnswer get_json_document(const std::string& url, const ByteCountFn& on_total, const ByteCountFn& on_progress,
                             std::chrono::milliseconds read_timeout, Reach reach,
                             std::shared_ptr<MemoryBudget> budget, const StillWanted& wanted) {
  RequestSpec spec = get_request(url, kApiByteLimit, read_timeout, on_total, on_progress, reach);
  spec.wanted = &wanted;
  spec.budget = budget ? std::move(budget) : std::make_shared<MemoryBudget>(kAnswerMemoryBudget);
  // No longer than the whole budget could hold: alone, an answer ends at its limit, never at the budget.
  spec.limit = std::min(spec.limit, spec.budget->total());
  spec.tail_room = kJsonPadding;
  Result<HeldBody> body = fetch(spec);
  if (!body) return JsonAnswer{error_text(body.error()), std::nullopt};
  HeldBody& held = body.value();
  if (held.shortfall) return JsonAnswer{error_text(kUnreadableAnswer), held.shortfall};  // not whole
  const bool cut_at_limit = held.bytes.size() == spec.limit;
  JsonReading reading = JsonDocument::parse(std::move(held.bytes), std::move(held.share));
  if (reading) return JsonAnswer{std::move(*reading), std::nullopt};
  std::optional<MemoryShortfall> shortfall = reading.shortfall();
  if (!shortfall && cut_at_limit) shortfall = MemoryShortfall::TooLarge;
  return JsonAnswer{error_text(kUnreadableAnswer), shortfall};
}

}  // namespace

Result<Bytes> http_get(const std::string& url, uint64_t limit, std::chrono::milliseconds read_timeout,
                       const ByteCountFn& on_total, const ByteCountFn& on_progress, Reach reach) {
  Result<HeldBody> body = fetch(get_request(url, limit, read_timeout, on_total, on_progress, reach));
  if (!body) return error_text(body.error());
  return body.value().bytes.take_string();
}

Result<std::string> http_get_text(const std::string& url, const ByteCountFn& on_total,
                                  const ByteCountFn& on_progress, std::chrono::milliseconds read_timeout,
                                  const StillWanted& wanted) {
  RequestSpec spec = get_request(url, kApiByteLimit, read_timeout, on_total, on_progress, Reach::Anywhere);
  spec.wanted = &wanted;
  Result<HeldBody> body = fetch(spec);
  if (!body) return error_text(body.error());
  return utf8_lossy(body.value().bytes.view());
}

JsonAnswer http_get_json_document(const std::string& url, const ByteCountFn& on_total,
                                  const ByteCountFn& on_progress, std::chrono::milliseconds read_timeout,
                                  std::shared_ptr<MemoryBudget> budget, const StillWanted& wanted) {
  return get_json_document(url, on_total, on_progress, read_timeout, Reach::Anywhere, std::move(budget), wanted);
}

Result<JsonValue> http_get_json(const std::string& url, const ByteCountFn& on_total,
                                const ByteCountFn& on_progress, std::chrono::milliseconds read_timeout,
                                Reach reach, std::shared_ptr<MemoryBudget> budget, const StillWanted& wanted) {
  JsonAnswer answer = get_json_document(url, on_total, on_progress, read_timeout, reach, std::move(budget), wanted);
  if (!answer.document) return error_text(answer.document.error());
  return answer.document.value().value();
}

HttpAnswer http_exchange(const HttpExchange& request) {
  RequestSpec spec;
  spec.url = request.url;
  spec.post = request.post;
  spec.headers = request.headers;
  spec.body = request.body ? &*request.body : nullptr;
  spec.limit = request.limit;
  spec.read_timeout = request.read_timeout;
  spec.reach = request.reach;
  Outcome outcome = perform(spec);
  return HttpAnswer{outcome.stage, outcome.status, std::move(outcome.description), outcome.body.take_string()};
}

std::optional<uint64_t> parse_content_length(std::string_view value) {
  value = trim_white_space(value);
  if (!value.empty() && value[0] == '+') value.remove_prefix(1);
  if (value.empty()) return std::nullopt;
  uint64_t number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    uint64_t digit = static_cast<uint64_t>(c - '0');
    if (number > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
    number = number * 10 + digit;
  }
  return number;
}


bool reachable(const std::string& url, Reach reach) {
  if (reach == Reach::Anywhere) return true;
  std::string scheme = url_part(url, CURLUPART_SCHEME);
  std::string host = url_part(url, CURLUPART_HOST);
  if (equals_ascii_nocase(scheme, "https")) return true;
  if (!equals_ascii_nocase(scheme, "http")) return false;
  if (equals_ascii_nocase(host, "localhost") || host == "[::1]") return true;
  in_addr address{};
  return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}
