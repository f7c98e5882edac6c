/*
 * Runs a second loopback HTTP server that records every request (method, path, query, lower-cased
 * headers and body) before answering it. A reply set with set_reply for the exact method and path
 * takes precedence. Otherwise, built-in routes answer device registration, the playlist and the
 * update feed from JSON texts the test sets. GET on a path given to set_file returns its stored
 * bytes, and anything else gets a 404 with "{}". State sits behind mutex_, so tests may change
 * answers and read the log while the server thread runs.
 */
#include "support/fake_services.hpp"

#include <httplib.h>

#include <algorithm>
#include <stdexcept>

namespace fake {

namespace {

std::string lower(std::string text) {
  // The cast to unsigned char keeps tolower defined for bytes above 127.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

RecordedRequest record(const httplib::Request& request) {
  RecordedRequest recorded;
  recorded.method = request.method;
  recorded.path = request.path;
  // A repeated query name or header name keeps the last value seen, and headers differing only in
  // case collapse into one entry.
  for (const auto& [name, value] : request.params) recorded.query[name] = value;
  for (const auto& [name, value] : request.headers) recorded.headers[lower(name)] = value;
  recorded.body = request.body;
  return recorded;
}

void answer(httplib::Response& response, const Reply& reply) {
  response.status = reply.status;
  // The Location header is sent only when the reply gives one.
  if (!reply.location.empty()) response.set_header("Location", reply.location);
  response.set_content(reply.body, reply.content_type.c_str());
}

}  // namespace

// Expects a lower-case name, since record lower-cases every header name.
std::optional<std::string> RecordedRequest::header(const std::string& lower_name) const {
  auto found = headers.find(lower_name);
  if (found == headers.end()) return std::nullopt;
  return found->second;
}

// Only quotes and backslashes are escaped; for example, a"b becomes "a\"b". All other characters
// are copied unchanged.
std::string json_quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

FakeServices::FakeServices() : server_(std::make_unique<httplib::Server>()) {
  install_routes();
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("fake services: cannot bind");
  start_serving();
}

void FakeServices::start_serving() {
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() before the accept loop runs would be lost and the join would never return.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeServices::~FakeServices() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string FakeServices::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

void FakeServices::set_device(std::string code, std::string pin) {
  set_device_json("{\"code\":" + json_quote(code) + ",\"pin\":" + json_quote(pin) + "}");
}

void FakeServices::set_device_json(std::string json) {
  std::lock_guard lock(mutex_);
  device_json_ = std::move(json);
}

void FakeServices::set_playlist_json(std::string json) {
  std::lock_guard lock(mutex_);
  playlist_json_ = std::move(json);
}

void FakeServices::set_feed_json(std::string json) {
  std::lock_guard lock(mutex_);
  feed_json_ = std::move(json);
}

void FakeServices::set_windows(const std::string& version, const std::string& url, const std::string& notes) {
  set_feed_json("{\"mac\":{\"version\":\"99.0\"},\"windows\":{\"version\":" + json_quote(version) +
                ",\"url\":" + json_quote(url) + ",\"notes\":" + json_quote(notes) + "}}");
}

void FakeServices::set_file(const std::string& path, std::string bytes) {
  std::lock_guard lock(mutex_);
  files_[path] = std::move(bytes);
}

void FakeServices::set_reply(const std::string& method, const std::string& path, Reply reply) {
  std::lock_guard lock(mutex_);
  replies_[{method, path}] = std::move(reply);
}

std::vector<RecordedRequest> FakeServices::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<RecordedRequest> FakeServices::requests_to(const std::string& path) const {
  std::vector<RecordedRequest> matching;
  // The log is copied under the lock by requests() and then filtered without holding it.
  for (RecordedRequest& request : requests()) {
    if (request.path == path) matching.push_back(std::move(request));
  }
  return matching;
}

std::optional<Reply> FakeServices::reply_for(const std::string& method, const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto found = replies_.find({method, path});
  if (found == replies_.end()) return std::nullopt;
  return found->second;
}

void FakeServices::install_routes() {
  auto handle = [this](const httplib::Request& request, httplib::Response& response) {
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(record(request));
    }
    // reply_for takes mutex_ itself, so it runs after the recording block has released the lock.
    if (std::optional<Reply> reply = reply_for(request.method, request.path)) {
      answer(response, *reply);
      return;
    }
    std::lock_guard lock(mutex_);
    if (request.method == "POST" && request.path == "/api/tv/register") {
      // The Content-Type must be exactly application/json, so a value with a charset suffix is
      // refused.
      bool json = request.get_header_value("Content-Type") == "application/json";
      bool has_secret = request.body.find("\"secret\":\"") != std::string::npos;
      if (!json || !has_secret) return answer(response, Reply{400, R"({"error":"bad request"})"});
      return answer(response, Reply{200, device_json_});
    }
    if (request.method == "GET" && request.path == "/api/tv/playlist") {
      std::string authorization = request.get_header_value("Authorization");
      // The header must start with "Bearer " and have something after it; "Bearer " alone is 401.
      if (!authorization.starts_with("Bearer ") || authorization.size() == 7) {
        return answer(response, Reply{401, R"({"error":"unauthorised"})"});
      }
      return answer(response, Reply{200, playlist_json_});
    }
    if (request.method == "GET" && request.path == "/updates/version.json") {
      return answer(response, Reply{200, feed_json_});
    }
    auto file = files_.find(request.path);
    // A stored file is served only to GET; a POST to the same path falls through to 404.
    if (request.method == "GET" && file != files_.end()) {
      return answer(response, Reply{200, file->second, "application/octet-stream"});
    }
    answer(response, Reply{404, "{}"});
  };
  server_->Get(".*", handle);
  server_->Post(".*", handle);
}

}  // namespace fake
