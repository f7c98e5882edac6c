/*
 * Runs an HTTP server on a loopback port in its own thread. It answers player_api.php requests,
 * keyed by the `action` query parameter, from JSON texts rendered once by set_catalogue or set by
 * the test. serve_api checks credentials, logs the action, waits while the action is held, then
 * either runs a per-action handler or passes the body to send. send applies the action's Fault: an
 * error status, HTML, gzip, or a cut, stalled, slow or endless stream. All configuration sits
 * under mutex_, so tests may change it while requests are in flight. The StopSignal, shared with
 * the streaming callbacks, lets the destructor wake them before stopping the server.
 */
#include "support/fake_provider.hpp"

#include <httplib.h>
#include <zlib.h>

#include <stdexcept>

namespace fake {

// Owned through shared_ptr so that content-provider callbacks keep it alive. `stopping` only ever
// goes from false to true, and only in the destructor, under `mutex`.
struct StopSignal {
  std::mutex mutex;
  std::condition_variable changed;
  bool stopping = false;
};

namespace {

// Not one of the types the server library compresses by itself, so the body goes out as given.
constexpr char kJsonType[] = "application/json; charset=utf-8";
constexpr char kHtmlPage[] =
    "<!DOCTYPE html><html><head><title>Error</title></head><body><h1>Something went wrong</h1></body></html>";

std::string json_string(const std::string& text) { return "\"" + text + "\""; }

// A field holding a number, written as the shape asks.
std::string number_field(uint64_t n, const Shape& shape) {
  // For example, 42 is written as "42" (quoted) with numbers_as_strings and as 42 otherwise.
  return shape.numbers_as_strings ? json_string(std::to_string(n)) : std::to_string(n);
}

std::string category_field(uint64_t id, const Shape& shape) {
  // nulls wins over strings_as_numbers. Otherwise id 101 is written quoted as "101" by default and
  // bare as 101 with strings_as_numbers.
  if (shape.nulls) return "null";
  return shape.strings_as_numbers ? std::to_string(id) : json_string(std::to_string(id));
}

std::string name_fields(const std::string& name, size_t i, const Shape& shape) {
  // With strings_as_numbers the name is replaced by the index itself. With duplicate_keys a
  // "wrong" name comes first, so a parser that keeps the first key reads the wrong value.
  std::string value = shape.strings_as_numbers ? std::to_string(i) : json_string(name);
  std::string fields = "\"name\":" + value;
  return shape.duplicate_keys ? "\"name\":\"wrong\"," + fields : fields;
}

std::string rating_field(size_t i, const Shape& shape) {
  if (shape.nulls) return "null";
  // Ratings cycle through 5.5 to 9.5. For example, i = 7 gives 7 % 5 = 2, so "7.5".
  std::string rating = std::to_string(5 + i % 5) + ".5";
  return shape.strings_as_numbers ? rating : json_string(rating);
}

std::string year_field(size_t i, const Shape& shape) {
  if (shape.nulls) return "null";
  // Years cycle through 1990 to 2024. For example, i = 36 gives 36 % 35 = 1, so 1991.
  std::string year = std::to_string(1990 + i % 35);
  return shape.strings_as_numbers ? year : json_string(year);
}

// Joins the rendered entries as an array or as an object keyed by index.
class ListWriter {
 public:
  explicit ListWriter(const Shape& shape, size_t count) : as_object_(shape.lists_as_objects) {
    // Only a capacity hint sized from a rough per-entry estimate; longer output still grows the
    // string.
    out_.reserve(count * 420 + 2);
    out_.push_back(as_object_ ? '{' : '[');
  }
  // Writes the separator and, in object form, the key for the entry about to be appended, then
  // returns the buffer for the caller to append that entry to. For example, the second entry in
  // object form is preceded by ,"1":.
  std::string& next() {
    if (index_ > 0) out_.push_back(',');
    if (as_object_) out_ += json_string(std::to_string(index_)) + ":";
    ++index_;
    return out_;
  }
  std::string finish() {
    out_.push_back(as_object_ ? '}' : ']');
    // Moves the buffer out, so finish is called once, after the last entry.
    return std::move(out_);
  }

 private:
  bool as_object_;
  size_t index_ = 0;
  std::string out_;
};

uint64_t category_of(size_t i, const Catalogue& catalogue, uint64_t id_base) {
  // Gives id_base + (i % categories) + 1. For example, with 3 categories and base 100, item 4 gets
  // 102. With 0 categories every item gets id_base + 1 even though the category list is empty.
  return id_base + (catalogue.categories == 0 ? 1 : i % catalogue.categories + 1);
}

}  // namespace

std::string live_name(size_t i) { return "Channel " + std::to_string(i); }
std::string long_live_name(size_t i) {
  const std::string number = std::to_string(i);
  static const char* const kKinds[] = {" News HD", " Sport HD", " Kids", " Cinema HD"};
  // Numbers shorter than six digits are zero-padded; longer ones are left as they are. For
  // example, i = 1234567 gives "Channel 1234567 Cinema HD", since 1234567 % 4 = 3.
  return "Channel " + std::string(number.size() < 6 ? 6 - number.size() : 0, '0') + number + kKinds[i % 4];
}
std::string movie_name(size_t i) { return "Movie " + std::to_string(i); }
std::string series_name(size_t i) { return "Series " + std::to_string(i); }
std::string category_name(const std::string& section, size_t category) {
  return section + " group " + std::to_string(category);
}

Account Account::expired() {
  Account account;
  // Account fields are raw JSON texts, so string values carry their own quotes.
  account.status = "\"Expired\"";
  account.exp_date = "\"1600000000\"";
  return account;
}

Account Account::disabled() {
  Account account;
  // Keeps the default expiry and connection counts; only the status changes.
  account.status = "\"Disabled\"";
  return account;
}

std::string render_categories(const std::string& section, size_t count, uint64_t id_base, const Shape& shape) {
  ListWriter list(shape, count);
  for (size_t c = 1; c <= count; ++c) {
    // Category ids here are never null and ignore numbers_as_strings, because only
    // strings_as_numbers is passed on. The ids run from id_base + 1 to id_base + count, which
    // matches what category_of hands out.
    list.next() += "{\"category_id\":" + category_field(id_base + c, Shape{.strings_as_numbers = shape.strings_as_numbers}) +
                   ",\"category_name\":" + json_string(category_name(section, c)) + ",\"parent_id\":0}";
  }
  return list.finish();
}

std::string render_live(const Catalogue& catalogue) {
  const Shape& s = catalogue.shape;
  ListWriter list(s, catalogue.live);
  for (size_t i = 0; i < catalogue.live; ++i) {
    std::string id = std::to_string(kLiveIdBase + i);
    // Under nulls, "num" is null; otherwise it counts up from first_live_number. The
    // "category_ids" array is always written as bare numbers, whatever the shape.
    list.next() += "{\"num\":" + (s.nulls ? std::string("null") : number_field(catalogue.first_live_number + i, s)) + "," +
                   name_fields(catalogue.long_live_names ? long_live_name(i) : live_name(i), i, s) +
                   ",\"stream_type\":\"live\",\"stream_id\":" + number_field(kLiveIdBase + i, s) +
                   ",\"stream_icon\":" + (s.nulls ? "null" : json_string(catalogue.image_origin + "/logos/" + id + ".png")) +
                   ",\"epg_channel_id\":\"channel" + id + ".example\",\"added\":\"1700000000\",\"category_id\":" +
                   category_field(category_of(i, catalogue, 0), s) + ",\"category_ids\":[" +
                   std::to_string(category_of(i, catalogue, 0)) +
                   "],\"custom_sid\":\"\",\"tv_archive\":0,\"direct_source\":\"\",\"tv_archive_duration\":0}";
  }
  return list.finish();
}

std::string render_movies(const Catalogue& catalogue) {
  const Shape& s = catalogue.shape;
  ListWriter list(s, catalogue.movies);
  // Every third movie (i % 3 == 2) gets an empty container_extension string.
  static const char* const kExtensions[] = {"mkv", "mp4", ""};
  for (size_t i = 0; i < catalogue.movies; ++i) {
    std::string id = std::to_string(kMovieIdBase + i);
    list.next() += "{\"num\":" + number_field(i + 1, s) + "," + name_fields(movie_name(i), i, s) +
                   ",\"stream_type\":\"movie\",\"stream_id\":" + number_field(kMovieIdBase + i, s) +
                   ",\"stream_icon\":" + (s.nulls ? "null" : json_string(catalogue.image_origin + "/posters/" + id + ".jpg")) +
                   ",\"rating\":" + rating_field(i, s) + ",\"rating_5based\":2.75,\"year\":" + year_field(i, s) +
                   ",\"added\":\"1700000000\",\"category_id\":" + category_field(category_of(i, catalogue, 100), s) +
                   ",\"container_extension\":" + (s.nulls ? "null" : json_string(kExtensions[i % 3])) +
                   ",\"custom_sid\":\"\",\"direct_source\":\"\"}";
  }
  return list.finish();
}

std::string render_series(const Catalogue& catalogue) {
  const Shape& s = catalogue.shape;
  ListWriter list(s, catalogue.series);
  for (size_t i = 0; i < catalogue.series; ++i) {
    std::string id = std::to_string(kSeriesIdBase + i);
    list.next() += "{\"num\":" + number_field(i + 1, s) + "," + name_fields(series_name(i), i, s) +
                   ",\"series_id\":" + number_field(kSeriesIdBase + i, s) +
                   ",\"cover\":" + (s.nulls ? "null" : json_string(catalogue.image_origin + "/covers/" + id + ".jpg")) +
                   ",\"plot\":\"A family keeps a lighthouse through a long winter, episode after episode.\""
                   ",\"cast\":\"Ann Example, Bo Sample\",\"director\":\"Cy Person\",\"genre\":\"Drama\","
                   "\"releaseDate\":\"2019-05-01\",\"last_modified\":\"1700000000\",\"rating\":" +
                   rating_field(i, s) + ",\"rating_5based\":4.05,\"backdrop_path\":[],\"youtube_trailer\":\"\","
                   "\"episode_run_time\":\"45\",\"category_id\":" + category_field(category_of(i, catalogue, 200), s) +
                   "}";
  }
  return list.finish();
}

std::string gzip(const std::string& bytes) {
  z_stream stream{};
  // windowBits of 15 + 16 makes zlib write a gzip header and trailer instead of a zlib wrapper.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  // deflateBound sizes the buffer, so a single deflate call with Z_FINISH fits the whole output.
  // total_out then trims the buffer to the bytes actually produced.
  std::string out(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

Provider::Provider() : server_(std::make_unique<httplib::Server>()), stop_(std::make_shared<StopSignal>()) {
  // Rendered before any route exists, so every list action has a body from the very first request.
  set_catalogue(Catalogue{});
  server_->Get("/player_api.php", [this](const httplib::Request& q, httplib::Response& r) { serve_api(q, r); });
  server_->Get(R"(/hop/(\d+)/player_api.php)", [](const httplib::Request& q, httplib::Response& r) {
    // Each hop redirects to one fewer hop, with the query re-encoded. hop_url(3) walks /hop/3,
    // then /hop/2, then /hop/1, then /player_api.php: three redirects before the API answers.
    int left = std::stoi(q.matches[1]) - 1;
    std::string path = left > 0 ? "/hop/" + std::to_string(left) + "/player_api.php" : "/player_api.php";
    std::string query;
    for (const auto& [key, value] : q.params) {
      query += (query.empty() ? "?" : "&") + key + "=" + httplib::detail::encode_query_param(value);
    }
    r.set_redirect(path + query);
  });
  server_->Get("/redirect", [](const httplib::Request& q, httplib::Response& r) {
    // Redirects to the `to` parameter exactly as given.
    r.set_redirect(q.get_param_value("to"));
  });
  // Any other path, asked with either method, goes to the handler set for it.
  const auto route = [this](const httplib::Request& q, httplib::Response& r) {
    // The handler is copied under the lock and run after the lock is released. mutex_ is not
    // recursive, so a handler that calls a setter would otherwise block forever.
    Handler handler;
    {
      std::lock_guard lock(mutex_);
      auto it = handlers_.find("route:" + q.path);
      if (it != handlers_.end()) handler = it->second;
    }
    if (handler) {
      handler(q, r);
    } else {
      // Paths with no route handler get a bare 404.
      r.status = 404;
    }
  };
  // Registered after the specific patterns, which cpp-httplib tries in registration order, so this
  // catch-all only sees paths they miss.
  server_->Get(R"(/(.*))", route);
  server_->Post(R"(/(.*))", route);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("fake provider: cannot bind");
  // Waits until the accept loop runs, so that the destructor's server_->stop() is not lost and the
  // join returns.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Stalled and slowed streams are woken first, then held serve_api calls are released by clearing
// held_. Only then are the server stopped and its thread joined, so no handler is still blocked
// while the join waits.
Provider::~Provider() {
  {
    std::lock_guard lock(stop_->mutex);
    stop_->stopping = true;
  }
  stop_->changed.notify_all();
  {
    std::lock_guard lock(mutex_);
    held_.clear();
  }
  held_changed_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string Provider::base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string Provider::hop_url(int hops) const {
  // Zero or a negative count means no redirects at all.
  return hops <= 0 ? base_url() : base_url() + "/hop/" + std::to_string(hops);
}

std::string Provider::api_url(const std::string& action) const {
  std::lock_guard lock(mutex_);
  // Credentials are percent-encoded; the action is appended unencoded.
  std::string url = base_url() + "/player_api.php?username=" + httplib::detail::encode_query_param(username_) +
                    "&password=" + httplib::detail::encode_query_param(password_);
  if (!action.empty()) url += "&action=" + action;
  return url;
}

void Provider::set_credentials(std::string username, std::string password) {
  std::lock_guard lock(mutex_);
  username_ = std::move(username);
  password_ = std::move(password);
}

void Provider::set_account(Account account) {
  std::lock_guard lock(mutex_);
  account_ = std::move(account);
}

void Provider::set_catalogue(const Catalogue& catalogue) {
  // Lists are rendered outside the lock, so large catalogues do not block requests. Each body is a
  // shared_ptr to const, so a request already holding the old body keeps it while the new one
  // takes its place.
  auto share = [](std::string text) { return std::make_shared<const std::string>(std::move(text)); };
  auto live_categories = share(render_categories("Live", catalogue.categories, 0, catalogue.shape));
  auto movie_categories = share(render_categories("Movies", catalogue.categories, 100, catalogue.shape));
  auto series_categories = share(render_categories("Series", catalogue.categories, 200, catalogue.shape));
  auto live = share(render_live(catalogue));
  auto movies = share(render_movies(catalogue));
  auto series = share(render_series(catalogue));
  std::lock_guard lock(mutex_);
  bodies_["get_live_categories"] = live_categories;
  bodies_["get_vod_categories"] = movie_categories;
  bodies_["get_series_categories"] = series_categories;
  bodies_["get_live_streams"] = live;
  bodies_["get_vod_streams"] = movies;
  bodies_["get_series"] = series;
}

void Provider::set_action_body(const std::string& action, std::string body) {
  std::lock_guard lock(mutex_);
  bodies_[action] = std::make_shared<const std::string>(std::move(body));
}

void Provider::set_action_handler(const std::string& action, Handler handler) {
  std::lock_guard lock(mutex_);
  // The "action:" and "route:" prefixes let action and route handlers share one map without
  // clashing.
  handlers_["action:" + action] = std::move(handler);
}

void Provider::set_fault(const std::string& action, Fault fault) {
  std::lock_guard lock(mutex_);
  faults_[action] = fault;
}

void Provider::set_route(const std::string& path, Handler handler) {
  std::lock_guard lock(mutex_);
  handlers_["route:" + path] = std::move(handler);
}

void Provider::hold(const std::string& action) {
  std::lock_guard lock(mutex_);
  // Only requests that reach the wait in serve_api after this point are held; ones already past it
  // carry on.
  held_.insert(action);
}

void Provider::release(const std::string& action) {
  {
    std::lock_guard lock(mutex_);
    held_.erase(action);
  }
  held_changed_.notify_all();
}

std::vector<std::string> Provider::requested_actions() const {
  std::lock_guard lock(mutex_);
  return requested_;
}

const std::string& Provider::body_of(const std::string& action) const {
  std::lock_guard lock(mutex_);
  static const std::string kNone;
  auto it = bodies_.find(action);
  // An unknown action gives a reference to a static empty string.
  return it == bodies_.end() ? kNone : *it->second;
}

// Called from serve_api with mutex_ already held. Fields whose JSON text is empty are left out,
// and commas go only between members. For example, an empty auth makes "username" the only member
// before "status".
std::string Provider::account_body() const {
  std::string user_info;
  auto add = [&](const char* key, const std::string& json) {
    if (json.empty()) return;
    user_info += (user_info.empty() ? "" : ",") + json_string(key) + ":" + json;
  };
  add("username", json_string(username_));
  add("auth", account_.auth);
  add("status", account_.status);
  add("exp_date", account_.exp_date);
  add("is_trial", "\"0\"");
  add("active_cons", account_.active_cons);
  add("max_connections", account_.max_connections);
  return "{\"user_info\":{" + user_info +
         "},\"server_info\":{\"url\":\"127.0.0.1\",\"port\":\"80\",\"timezone\":\"UTC\"}}";
}

void Provider::serve_api(const httplib::Request& request, httplib::Response& response) {
  std::string action = request.get_param_value("action");
  Handler handler;
  Fault fault;
  std::shared_ptr<const std::string> body;
  {
    std::lock_guard lock(mutex_);
    // Every request is logged, including unauthorised ones, before anything else is decided.
    requested_.push_back(action);
    bool authorised = request.get_param_value("username") == username_ &&
                      request.get_param_value("password") == password_;
    if (auto it = faults_.find(action); it != faults_.end()) fault = it->second;
    if (auto it = handlers_.find("action:" + action); it != handlers_.end()) handler = it->second;
    // Wrong credentials get an auth of 0, an empty action gets the account, and an unknown action
    // gets an empty array. A fault or handler set for the action still applies in every case.
    if (!authorised) {
      body = std::make_shared<const std::string>("{\"user_info\":{\"auth\":0}}");
    } else if (action.empty()) {
      body = std::make_shared<const std::string>(account_body());
    } else if (auto it = bodies_.find(action); it != bodies_.end()) {
      body = it->second;
    } else {
      body = std::make_shared<const std::string>("[]");
    }
  }
  {
    std::unique_lock lock(mutex_);
    // The predicate is rechecked on each wake-up. The destructor clears held_ and notifies, so
    // held requests end when the server stops.
    held_changed_.wait(lock, [&] { return !held_.contains(action); });
  }
  // A handler replaces the body and the fault entirely.
  if (handler) {
    handler(request, response);
    return;
  }
  send(*body, fault, response);
}

void Provider::send(const std::string& body, const Fault& fault, httplib::Response& response) {
  // A status fault answers at once, and gzip, html, streaming and endless settings are not
  // applied.
  if (fault.status != 0) {
    response.status = fault.status;
    response.set_content(fault.html ? kHtmlPage : "{\"error\":\"refused\"}",
                         fault.html ? "text/html; charset=utf-8" : kJsonType);
    return;
  }
  // html without a status sends the HTML page with the normal status, and any other fault settings
  // still apply to it.
  auto payload = std::make_shared<std::string>(fault.html ? std::string(kHtmlPage) : body);
  if (fault.gzip) {
    *payload = gzip(*payload);
    response.set_header("Content-Encoding", "gzip");
  }
  // Copied so each streaming callback owns the signal independently of `this`.
  std::shared_ptr<StopSignal> stop = stop_;
  if (fault.endless) {
    // Written until the client stops reading (or the server stops), in pieces of at least 64 KiB.
    std::string entries = payload->size() > 2 ? payload->substr(1, payload->size() - 2) + "," : "0,";
    // The entries are the body minus its outer brackets plus a trailing comma, so "[1,2]" becomes
    // "1,2,". A body of two bytes or less uses "0,". The entries are repeated until the piece
    // holds at least 65536 bytes.
    auto piece = std::make_shared<std::string>();
    while (piece->size() < 65536) *piece += entries;
    response.set_chunked_content_provider(kJsonType, [piece, stop](size_t offset, httplib::DataSink& sink) {
      {
        std::lock_guard lock(stop->mutex);
        if (stop->stopping) return false;
      }
      // "[" goes out only before the first piece; each later call writes one more whole piece and
      // the list is never closed.
      if (offset == 0 && !sink.write("[", 1)) return false;
      return sink.write(piece->data(), piece->size());
    });
    return;
  }
  // A plain body is used unless a cut, stall or slow piece is set.
  bool streamed = fault.cut_after != SIZE_MAX || fault.stall_after != SIZE_MAX || fault.slow_piece > 0;
  if (!streamed) {
    response.set_content(*payload, kJsonType);
    return;
  }
  response.set_content_provider(
      payload->size(), kJsonType,
      [payload, fault, stop](size_t offset, size_t length, httplib::DataSink& sink) {
        // The span asked for is clipped by cut_after, stall_after and slow_piece. For example,
        // with a 1000-byte payload and cut_after 300, the first call writes bytes 0 to 299,
        // reaches the cut and returns false.
        size_t end = offset + length;
        end = std::min(end, fault.cut_after);
        end = std::min(end, fault.stall_after);
        if (fault.slow_piece > 0) end = std::min(end, offset + fault.slow_piece);
        if (end > offset && !sink.write(payload->data() + offset, end - offset)) return false;
        if (end == fault.cut_after) return false;  // closes the connection short of the announced length
        // After sending stall_after bytes, the callback blocks until the destructor sets stopping.
        if (end == fault.stall_after) {
          std::unique_lock lock(stop->mutex);
          stop->changed.wait(lock, [&] { return stop->stopping; });
          return false;
        }
        // Pauses slow_pause between pieces, and returns false as soon as stopping is set.
        if (fault.slow_piece > 0) {
          std::unique_lock lock(stop->mutex);
          stop->changed.wait_for(lock, fault.slow_pause, [&] { return stop->stopping; });
          return !stop->stopping;
        }
        return true;
      });
}

}  // namespace fake
