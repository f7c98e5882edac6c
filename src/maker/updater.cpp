/*
 * Checks the update feed and downloads an installer it offers. check_for_update fetches the feed's
 * JSON, read_update_offer picks the "windows" object, and is_newer_version compares dotted
 * versions as numbers. download_installer fetches the offered URL up to 500 MiB, updating the
 * shared atomic progress counters, and hands the bytes to save_installer for the disk write and
 * the signature check.
 */
#include "maker/updater.hpp"

#include <chrono>
#include <limits>

#include "net/http.hpp"
#include "text/white_space.hpp"

namespace {

constexpr std::chrono::milliseconds kInstallerReadTimeout{120000};

// Accepts surrounding whitespace and one leading '+'. Any other character, or overflow, gives
// nothing, which parse_version counts as 0: "10" gives 10 and "rc1" gives 0.
std::optional<uint64_t> decimal_part(std::string_view part) {
  part = trim_white_space(part);
  if (!part.empty() && part.front() == '+') part.remove_prefix(1);
  if (part.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : part) {
    if (c < '0' || c > '9') return std::nullopt;
    auto digit = static_cast<uint64_t>(c - '0');
    // Ensures value × 10 + digit stays within uint64_t before it is computed.
    if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// Trimmed, without any leading lower-case "v".
std::string_view bare_version(std::string_view text) {
  text = trim_white_space(text);
  while (!text.empty() && text.front() == 'v') text.remove_prefix(1);
  return text;
}

const std::string* string_member(const JsonValue& object, std::string_view key) {
  const JsonValue* member = object.find(key);
  return member ? member->as_string() : nullptr;
}

int64_t unix_seconds_now() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
  // A clock set before the epoch gives 0 instead of a negative number.
  return seconds < 0 ? 0 : seconds;
}

}  // namespace

std::vector<uint64_t> parse_version(std::string_view text) {
  std::vector<uint64_t> parts;
  while (true) {
    // Empty text gives the single part 0, and "1..2" gives 1, 0, 2.
    size_t dot = text.find('.');
    parts.push_back(decimal_part(text.substr(0, dot)).value_or(0));
    if (dot == std::string_view::npos) return parts;
    text.remove_prefix(dot + 1);
  }
}

bool is_newer_version(std::string_view received, std::string_view own) {
  std::vector<uint64_t> theirs = parse_version(bare_version(received));
  std::vector<uint64_t> ours = parse_version(bare_version(own));
  // Zero padding makes "1.2" equal to "1.2.0". Example: "v1.10" against "1.9.5" compares [1,10,0]
  // with [1,9,5], and 10 > 9 makes it newer.
  size_t length = std::max(theirs.size(), ours.size());
  theirs.resize(length, 0);
  ours.resize(length, 0);
  return theirs > ours;  // part by part from the first; the first unequal part decides
}

std::optional<UpdateInfo> read_update_offer(const JsonValue& answer, std::string_view own_version) {
  const JsonValue* windows = answer.find("windows");
  if (!windows || !windows->is_object()) return std::nullopt;
  const std::string* version = string_member(*windows, "version");
  const std::string* url = string_member(*windows, "url");
  // A missing version counts as "", which parses as 0 and can never be newer, so an offer always
  // needs a usable version.
  if (!url || url->empty()) return std::nullopt;
  std::string received = version ? *version : std::string();
  if (!is_newer_version(received, own_version)) return std::nullopt;
  const std::string* notes = string_member(*windows, "notes");
  return UpdateInfo{received, *url, notes ? *notes : std::string()};
}

Result<std::optional<UpdateInfo>> check_for_update(std::string_view feed_url, std::string_view own_version) {
  // The current Unix seconds go in as "?t=", so each check asks for a different address.
  std::string address = std::string(feed_url) + "?t=" + std::to_string(unix_seconds_now());
  Result<JsonValue> answer =
      http_get_json(address, [](uint64_t) {}, [](uint64_t) {}, kApiReadTimeout, Reach::SecureOrLoopback);
  if (!answer) return error_text(answer.error());
  return read_update_offer(answer.value(), own_version);
}

// The counters are atomic so another thread can read the progress while the download runs.
void download_set_total(const DownloadProgressHandle& progress, uint64_t total) { progress->total.store(total); }

void download_add_bytes(const DownloadProgressHandle& progress, uint64_t count) {
  progress->downloaded.fetch_add(count);
}

Result<std::string> download_installer(const UpdateInfo& info, const DownloadProgressHandle& progress,
                                       const SignatureCheck& check) {
  // The lambdas hold `progress` by reference, which stays valid because http_get returns before
  // this function does.
  Result<Bytes> body = http_get(
      info.url, kInstallerByteLimit, kInstallerReadTimeout,
      [&progress](uint64_t total) { download_set_total(progress, total); },
      [&progress](uint64_t count) { download_add_bytes(progress, count); }, Reach::SecureOrLoopback);
  if (!body) return error_text(body.error());
  // The offered version becomes part of the saved file's name.
  return save_installer(body.value(), info.version, check);
}
