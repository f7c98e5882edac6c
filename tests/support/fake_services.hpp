#pragma once
// The maker's services in-process on 127.0.0.1 (port 0, own thread): the pairing service's
// "/api/tv/register" and "/api/tv/playlist", the update feed "/updates/version.json" and any file
// (installers). Every request is recorded; any path's answer can be replaced to misbehave.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace fake {

struct RecordedRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> query;
  std::map<std::string, std::string> headers;  // names lower-cased
  std::string body;

  std::optional<std::string> header(const std::string& lower_name) const;
};

// A fixed answer for one method and path.
struct Reply {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  std::string location;  // for redirects
};

class FakeServices {
 public:
  FakeServices();
  ~FakeServices();
  FakeServices(const FakeServices&) = delete;
  FakeServices& operator=(const FakeServices&) = delete;

  std::string origin() const;  // "http://127.0.0.1:{port}"
  std::string url(const std::string& path) const { return origin() + path; }
  std::string feed_url() const { return url("/updates/version.json"); }
  int port() const { return port_; }

  // Pairing: registration issues this device to any request with a JSON body holding a "secret" string;
  // the playlist query answers `playlist_json` to a request carrying "Authorization: Bearer <token>"
  // (401 without one). Nothing is waiting until a playlist is set ("{}").
  void set_device(std::string code, std::string pin);
  void set_device_json(std::string json);  // the registration answer as given
  void set_playlist_json(std::string json);

  // The update feed's document, and its "windows" entry made from texts.
  void set_feed_json(std::string json);
  void set_windows(const std::string& version, const std::string& url, const std::string& notes);

  // Serves `bytes` at `path` (GET).
  void set_file(const std::string& path, std::string bytes);

  // Replaces whatever `method` `path` answered.
  void set_reply(const std::string& method, const std::string& path, Reply reply);

  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requests_to(const std::string& path) const;

 private:
  void install_routes();
  void start_serving();
  std::optional<Reply> reply_for(const std::string& method, const std::string& path) const;

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<RecordedRequest> requests_;
  std::map<std::pair<std::string, std::string>, Reply> replies_;
  std::string device_json_ = R"({"code":"ABC123","pin":"4821"})";
  std::string playlist_json_ = "{}";
  std::string feed_json_ = "{}";
  std::map<std::string, std::string> files_;
};

// `text` as a JSON string literal.
std::string json_quote(const std::string& text);

}  // namespace fake
