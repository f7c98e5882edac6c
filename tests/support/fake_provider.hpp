#pragma once
// An in-process provider server speaking the player_api.php interface on 127.0.0.1 (port 0, own
// thread), with switches for the ways real providers answer badly. Tests and benchmarks share it.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace fake {

// How the generated lists are written.
struct Shape {
  bool numbers_as_strings = false;  // ids, "num" and ratings as strings ("123")
  bool strings_as_numbers = false;  // names, category ids, ratings and years as numbers
  bool nulls = false;               // optional fields null: icons, ratings, years, "num", category ids
  bool lists_as_objects = false;    // every list as an object keyed by the entry's index
  bool duplicate_keys = false;      // every entry gives "name" twice; the later one is right
};

// The generated catalogue: item i of a section belongs to category (i % categories) + 1.
struct Catalogue {
  size_t live = 3;
  size_t movies = 2;
  size_t series = 2;
  size_t categories = 3;  // per section; 0 answers an empty category list
  bool long_live_names = false;  // live channels named `long_live_name` in place of `live_name`
  uint64_t first_live_number = 1;  // the live channels' numbers count up from it
  Shape shape;
  // Where the logos, posters and covers are: "{origin}/logos/{id}.png", "/posters/{id}.jpg", "/covers/{id}.jpg".
  std::string image_origin = "http://127.0.0.1";
};

inline constexpr uint64_t kLiveIdBase = 1000;
inline constexpr uint64_t kMovieIdBase = 200000;
inline constexpr uint64_t kSeriesIdBase = 300000;
std::string live_name(size_t i);    // "Channel {i}"
// As large providers name channels: "Channel {i, six digits}" and a word of the kind, so that only its
// end tells one from the next ("Channel 000005 Sport HD").
std::string long_live_name(size_t i);
std::string movie_name(size_t i);   // "Movie {i}"
std::string series_name(size_t i);  // "Series {i}"
std::string category_name(const std::string& section, size_t category);  // "{section} group {n}"

// What the account check answers; each field is a JSON text, empty to leave the member out.
struct Account {
  std::string auth = "1";
  std::string status = "\"Active\"";
  std::string exp_date = "\"1772841600\"";  // 7 Mar 2026 00:00 UTC
  std::string max_connections = "\"2\"";
  std::string active_cons = "\"1\"";
  static Account expired();
  static Account disabled();
};

// How one action's answer goes wrong.
struct Fault {
  int status = 0;            // answer with this status instead
  bool html = false;         // an HTML page in place of the JSON body (with `status` when set)
  bool gzip = false;         // gzip-encode the body
  size_t cut_after = SIZE_MAX;    // announce the whole length, send this many bytes, then close
  size_t stall_after = SIZE_MAX;  // send this many bytes, then nothing until the server stops
  size_t slow_piece = 0;          // send the body in pieces of this size ...
  std::chrono::milliseconds slow_pause{0};  // ... with this pause between them
  bool endless = false;  // a list's "[" and then its entries again and again, chunked, never closed
};

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

class Provider {
 public:
  Provider();  // serving as soon as it is made
  ~Provider();
  Provider(const Provider&) = delete;
  Provider& operator=(const Provider&) = delete;

  int port() const { return port_; }
  std::string base_url() const;               // "http://127.0.0.1:{port}"
  std::string hop_url(int hops) const;        // a base whose API address redirects `hops` times first
  // The full API address for `action` with the expected credentials ("" for the account check).
  std::string api_url(const std::string& action) const;

  void set_credentials(std::string username, std::string password);
  void set_account(Account account);
  void set_catalogue(const Catalogue& catalogue);  // renders every list once, served from memory
  // A fixed answer for an action (any JSON or other text), or a handler of its own.
  void set_action_body(const std::string& action, std::string body);
  void set_action_handler(const std::string& action, Handler handler);
  void set_fault(const std::string& action, Fault fault);  // "" = the account check
  // Any other path, for tests of the HTTP layer.
  void set_route(const std::string& path, Handler handler);

  // Answers to `action` wait from now until `release(action)` or until the server stops; the requests
  // are counted in `requested_actions` as they arrive.
  void hold(const std::string& action);
  void release(const std::string& action);

  // Actions requested so far, in order ("" for account checks).
  std::vector<std::string> requested_actions() const;
  const std::string& body_of(const std::string& action) const;  // a rendered or set answer

 private:
  void serve_api(const httplib::Request& request, httplib::Response& response);
  void send(const std::string& body, const Fault& fault, httplib::Response& response);
  std::string account_body() const;

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;

  mutable std::mutex mutex_;
  std::string username_ = "user";
  std::string password_ = "pass";
  Account account_;
  std::map<std::string, std::shared_ptr<const std::string>> bodies_;
  std::map<std::string, Handler> handlers_;
  std::map<std::string, Fault> faults_;
  std::vector<std::string> requested_;
  std::set<std::string> held_;
  std::condition_variable held_changed_;

  // Stalled answers wait here until the server stops.
  std::shared_ptr<struct StopSignal> stop_;
};

// The catalogue's lists rendered as JSON texts (also used by benchmarks to know the sizes).
std::string render_categories(const std::string& section, size_t count, uint64_t id_base, const Shape& shape);
std::string render_live(const Catalogue& catalogue);
std::string render_movies(const Catalogue& catalogue);
std::string render_series(const Catalogue& catalogue);

std::string gzip(const std::string& bytes);

}  // namespace fake
