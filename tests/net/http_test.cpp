#include "net/http.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/fake_provider.hpp"
#include "support/raw_http_server.hpp"

namespace {

using namespace std::chrono_literals;

const ByteCountFn kIgnore = [](uint64_t) {};
constexpr char kTransportStart[] = "Couldn't reach the server. Check the address and your internet connection. (";
constexpr char kUnreadable[] = "The server sent a response the app couldn't read. Check the server address.";

struct Counts {
  std::vector<uint64_t> totals;
  uint64_t progressed = 0;
  size_t progress_calls = 0;
  ByteCountFn on_total() {
    return [this](uint64_t n) { totals.push_back(n); };
  }
  ByteCountFn on_progress() {
    return [this](uint64_t n) {
      progressed += n;
      ++progress_calls;
    };
  }
};

Result<Bytes> get(const std::string& url, uint64_t limit = kApiByteLimit, std::chrono::milliseconds timeout = 5s) {
  return http_get(url, limit, timeout, kIgnore, kIgnore);
}

bool starts_with(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

TEST(HttpGet, StatusCodesGiveTheirTexts) {
  fake::Provider provider;
  struct Case {
    int status;
    std::string text;
  };
  const std::vector<Case> cases = {
      {401, "The provider refused access (HTTP 401). Check your login details and that your subscription is active."},
      {403, "The provider refused access (HTTP 403). Check your login details and that your subscription is active."},
      {404, "Nothing was found at that address (HTTP 404). Check the address with your provider."},
      {429, "The provider is limiting requests right now (HTTP 429). Wait a minute and try again."},
      {500, "The provider's server had a problem (HTTP 500). Try again later."},
      {503, "The provider's server had a problem (HTTP 503). Try again later."},
      {418, "The server answered with an error (HTTP 418)."},
      {400, "The server answered with an error (HTTP 400)."},
  };
  for (const Case& c : cases) {
    provider.set_fault("get_live_streams", fake::Fault{.status = c.status, .html = c.status == 503});
    Result<JsonValue> answer = http_get_json(provider.api_url("get_live_streams"), kIgnore, kIgnore);
    ASSERT_FALSE(answer) << c.status;
    EXPECT_EQ(answer.error(), c.text);
  }
}

TEST(HttpGet, FollowsEightRedirectsButNotNine) {
  fake::Provider provider;
  std::string query = "/player_api.php?username=user&password=pass";
  Result<Bytes> eight = get(provider.hop_url(8) + query);
  ASSERT_TRUE(eight) << eight.error();
  EXPECT_NE(eight.value().find("user_info"), std::string::npos);
  Result<Bytes> nine = get(provider.hop_url(9) + query);
  ASSERT_FALSE(nine);
  EXPECT_TRUE(starts_with(nine.error(), kTransportStart)) << nine.error();
}

TEST(HttpGet, OnlyHttpAndHttpsAreFollowed) {
  fake::Provider provider;
  for (std::string url : {std::string("ftp://127.0.0.1:21/list"), std::string("file:///etc/passwd"),
                          provider.base_url() + "/redirect?to=file:///etc/passwd",
                          provider.base_url() + "/redirect?to=ftp://127.0.0.1:" + std::to_string(provider.port()) + "/x"}) {
    Result<Bytes> answer = get(url);
    ASSERT_FALSE(answer) << url;
    EXPECT_TRUE(starts_with(answer.error(), kTransportStart)) << answer.error();
  }
}

TEST(HttpGet, SecureRequestsRefuseAPlainHttpLocationWhateverTheStatus) {
  fake::Provider provider;
  fake::Provider elsewhere;
  int reached = 0;
  elsewhere.set_route("/x", [&](const httplib::Request&, httplib::Response& r) {
    ++reached;
    r.set_content("followed", "text/plain");
  });
  // 0.0.0.0 reaches this computer without being the loopback address: plain http there is not allowed.
  const std::string insecure = "http://0.0.0.0:" + std::to_string(elsewhere.port()) + "/x";
  int status = 0;
  provider.set_route("/moved", [&](const httplib::Request&, httplib::Response& r) {
    r.status = status;
    r.set_header("Location", insecure);
  });
  for (int code : {300, 301, 302, 303, 304, 305, 306, 307, 308, 399}) {
    status = code;
    Result<Bytes> answer =
        http_get(provider.base_url() + "/moved", kApiByteLimit, 5s, kIgnore, kIgnore, Reach::SecureOrLoopback);
    ASSERT_FALSE(answer) << code;
    EXPECT_NE(answer.error().find("an https address is required"), std::string::npos) << code << answer.error();
  }
  EXPECT_EQ(reached, 0);
  // Without the rule the same answer is followed.
  status = 302;
  Result<Bytes> anywhere = get(provider.base_url() + "/moved");
  ASSERT_TRUE(anywhere) << anywhere.error();
  EXPECT_EQ(anywhere.value(), "followed");
}

// Redirects as libcurl reads them, not as a reader of the header lines might: a status line with two
// blanks and a header line "HTTP/1.1: 200" before the Location are still redirects, and refused.
TEST(HttpGet, SecureRequestsCheckEveryRedirectLibcurlWouldFollow) {
  fake::RawHttpServer forbidden("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\nfollowed");
  const std::string insecure = "http://0.0.0.0:" + std::to_string(forbidden.port()) + "/installer.exe";
  const std::vector<std::string> heads = {"HTTP/1.1  302 Found\r\n", "HTTP/1.1 302 Found\r\nHTTP/1.1: 200\r\n"};
  for (const std::string& head : heads) {
    fake::RawHttpServer moved(head + "Location: " + insecure + "\r\nContent-Length: 0\r\n\r\n");
    Result<Bytes> answer =
        http_get(moved.url("/download"), kApiByteLimit, 5s, kIgnore, kIgnore, Reach::SecureOrLoopback);
    ASSERT_FALSE(answer) << head;
    EXPECT_NE(answer.error().find("an https address is required"), std::string::npos) << head << answer.error();
  }
  EXPECT_EQ(forbidden.connections(), 0);
  // Without the rule the same answers are followed: they are redirects to libcurl.
  for (const std::string& head : heads) {
    fake::RawHttpServer moved(head + "Location: " + insecure + "\r\nContent-Length: 0\r\n\r\n");
    Result<Bytes> anywhere = get(moved.url("/download"));
    ASSERT_TRUE(anywhere) << head << anywhere.error();
    EXPECT_EQ(anywhere.value(), "followed");
  }
}

TEST(HttpGet, AnnouncedSizeAndProgress) {
  fake::Provider provider;
  std::string body(1024, 'x');
  provider.set_route("/plain", [&](const httplib::Request&, httplib::Response& r) { r.set_content(body, "application/octet-stream"); });
  provider.set_route("/empty", [](const httplib::Request&, httplib::Response& r) { r.set_content("", "application/octet-stream"); });
  provider.set_route("/gzip", [&](const httplib::Request&, httplib::Response& r) {
    r.set_header("Content-Encoding", "gzip");
    r.set_content(fake::gzip(body), "application/octet-stream");
  });

  Counts plain;
  Result<Bytes> got = http_get(provider.base_url() + "/plain", kApiByteLimit, 5s, plain.on_total(), plain.on_progress());
  ASSERT_TRUE(got);
  EXPECT_EQ(got.value(), body);
  EXPECT_EQ(plain.totals, std::vector<uint64_t>{1024});
  EXPECT_EQ(plain.progressed, 1024u);

  Counts zipped;
  got = http_get(provider.base_url() + "/gzip", kApiByteLimit, 5s, zipped.on_total(), zipped.on_progress());
  ASSERT_TRUE(got);
  EXPECT_EQ(got.value(), body);  // decoded
  EXPECT_TRUE(zipped.totals.empty());
  EXPECT_EQ(zipped.progressed, 1024u);  // decoded bytes

  Counts empty;
  got = http_get(provider.base_url() + "/empty", kApiByteLimit, 5s, empty.on_total(), empty.on_progress());
  ASSERT_TRUE(got);
  EXPECT_TRUE(got.value().empty());
  EXPECT_EQ(empty.totals, std::vector<uint64_t>{0});
  EXPECT_EQ(empty.progress_calls, 0u);
}

TEST(HttpGet, ContentLengthValues) {
  struct Case {
    const char* value;
    std::optional<uint64_t> total;
  };
  for (Case c : {Case{"1024", 1024}, {"+1024", 1024}, {"  1024 ", 1024}, {"0", 0}, {"1024a", std::nullopt},
                 {"-1024", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt}, {"", std::nullopt},
                 {"18446744073709551615", UINT64_MAX}, {"18446744073709551616", std::nullopt},
                 {"++5", std::nullopt}}) {
    EXPECT_EQ(parse_content_length(c.value), c.total) << c.value;
  }
}

TEST(HttpGet, TheLimitCutsTheBodySilently) {
  fake::Provider provider;
  std::string body(100000, 'y');
  provider.set_route("/big", [&](const httplib::Request&, httplib::Response& r) { r.set_content(body, "application/octet-stream"); });
  Counts counts;
  Result<Bytes> got = http_get(provider.base_url() + "/big", 65536, 5s, counts.on_total(), counts.on_progress());
  ASSERT_TRUE(got) << got.error();
  EXPECT_EQ(got.value().size(), 65536u);
  EXPECT_EQ(counts.progressed, 65536u);
  // The same cut through the JSON reader is an unreadable answer.
  provider.set_route("/bigjson", [&](const httplib::Request&, httplib::Response& r) {
    r.set_content("[\"" + body + "\"]", "application/octet-stream");
  });
  Result<Bytes> cut = get(provider.base_url() + "/bigjson", 65536);
  ASSERT_TRUE(cut);
  EXPECT_FALSE(parse_json(cut.value()));
}

TEST(HttpGetJson, BodiesThatAreNotOneJsonValue) {
  fake::Provider provider;
  struct Case {
    std::string body;
    bool ok;
  };
  for (const Case& c : std::vector<Case>{{"", false}, {"{\"a\":1} x", false}, {"{\"a\":1}\n\n  \r\n", true},
                                         {"<html><body>Error</body></html>", false}, {"[1,2", false},
                                         {"[{\"a\":99999999999999999999,\"b\":-99999999999999999999}]", true},
                                         {"[99999999999999999999", false}}) {
    provider.set_action_body("get_vod_streams", c.body);
    Result<JsonValue> answer = http_get_json(provider.api_url("get_vod_streams"), kIgnore, kIgnore);
    EXPECT_EQ(answer.ok(), c.ok) << c.body;
    if (!answer) {
      EXPECT_EQ(answer.error(), kUnreadable);
    }
  }
  provider.set_action_body("get_vod_streams", R"({"1":{"id":99999999999999999999},"2":{"id":-99999999999999999999}})");
  Result<JsonDocument> document = http_get_json_document(provider.api_url("get_vod_streams"), kIgnore, kIgnore).document;
  ASSERT_TRUE(document.ok()) << document.error();
  std::vector<std::optional<int64_t>> ids;
  document.value().for_each_list_entry([&](const JsonValue& entry) { ids.push_back(json_int(entry, "id")); });
  EXPECT_EQ(ids, (std::vector<std::optional<int64_t>>{INT64_MAX, INT64_MIN}));
  provider.set_fault("get_vod_streams", fake::Fault{.html = true});
  Result<JsonValue> html = http_get_json(provider.api_url("get_vod_streams"), kIgnore, kIgnore);
  ASSERT_FALSE(html);
  EXPECT_EQ(html.error(), kUnreadable);
}

TEST(HttpGet, BrokenBodies) {
  fake::Provider provider;
  provider.set_catalogue(fake::Catalogue{.live = 400});
  std::string url = provider.api_url("get_live_streams");
  const std::string& whole = provider.body_of("get_live_streams");

  provider.set_fault("get_live_streams", fake::Fault{.cut_after = 1000});
  Result<Bytes> cut = get(url);
  ASSERT_FALSE(cut);
  EXPECT_TRUE(starts_with(cut.error(), "The download was interrupted (")) << cut.error();

  provider.set_fault("get_live_streams", fake::Fault{.stall_after = 1000});
  Result<Bytes> stalled = get(url, kApiByteLimit, 300ms);
  ASSERT_FALSE(stalled);
  EXPECT_TRUE(starts_with(stalled.error(), "The download was interrupted (")) << stalled.error();
  EXPECT_NE(stalled.error().find("300 ms"), std::string::npos) << stalled.error();

  provider.set_fault("get_live_streams", fake::Fault{.slow_piece = whole.size() / 4 + 1, .slow_pause = 100ms});
  Result<Bytes> slow = get(url, kApiByteLimit, 1500ms);
  ASSERT_TRUE(slow) << slow.error();
  EXPECT_EQ(slow.value(), whole);

  provider.set_fault("get_live_streams", fake::Fault{.gzip = true});
  Result<JsonValue> zipped = http_get_json(url, kIgnore, kIgnore);
  ASSERT_TRUE(zipped) << zipped.error();
  EXPECT_EQ(json_list(zipped.value()).size(), 400u);
}

TEST(HttpGet, NoAnswerBeforeTheTimeOutIsATransportFailure) {
  fake::Provider provider;
  provider.set_route("/silent", [](const httplib::Request&, httplib::Response& r) {
    std::this_thread::sleep_for(1500ms);
    r.set_content("late", "text/plain");
  });
  Result<Bytes> answer = get(provider.base_url() + "/silent", kApiByteLimit, 300ms);
  ASSERT_FALSE(answer);
  EXPECT_TRUE(starts_with(answer.error(), kTransportStart)) << answer.error();
}

TEST(HttpGet, ErrorTextsNeverCarryTheAddressOrCredentials) {
  fake::Provider provider;
  std::vector<std::string> urls = {
      "http://127.0.0.1:1/player_api.php?username=secretuser&password=secretpass",
      "http://secretuser:secretpass@127.0.0.1:1/player_api.php",
      "http://127.0.0.1:99999/player_api.php?username=secretuser&password=secretpass",
      "http://[::1/player_api.php?username=secretuser&password=secretpass",
      provider.hop_url(9) + "/player_api.php?username=secretuser&password=secretpass",
  };
  for (const std::string& url : urls) {
    Result<Bytes> answer = get(url);
    ASSERT_FALSE(answer) << url;
    for (const char* secret : {"secretuser", "secretpass", "127.0.0.1", "player_api"}) {
      EXPECT_EQ(answer.error().find(secret), std::string::npos) << answer.error();
    }
    EXPECT_TRUE(starts_with(answer.error(), kTransportStart)) << answer.error();
  }
}

TEST(HttpGet, SendsItsHeadersAndIgnoresProxySettings) {
  fake::Provider provider;
  std::string agent, accept, encoding;
  provider.set_route("/headers", [&](const httplib::Request& q, httplib::Response& r) {
    agent = q.get_header_value("User-Agent");
    accept = q.get_header_value("Accept");
    encoding = q.get_header_value("Accept-Encoding");
    r.set_content("ok", "text/plain");
  });
  setenv("http_proxy", "http://127.0.0.1:1", 1);
  setenv("HTTP_PROXY", "http://127.0.0.1:1", 1);
  setenv("ALL_PROXY", "http://127.0.0.1:1", 1);
  Result<Bytes> answer = get(provider.base_url() + "/headers");
  unsetenv("http_proxy");
  unsetenv("HTTP_PROXY");
  unsetenv("ALL_PROXY");
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(agent,
            "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 "
            "Safari/537.36");
  EXPECT_EQ(accept, "*/*");
  EXPECT_EQ(encoding, "gzip");
}

TEST(HttpGetText, InvalidUtf8IsReplaced) {
  fake::Provider provider;
  provider.set_route("/text", [](const httplib::Request&, httplib::Response& r) {
    r.set_content(std::string("a\xff" "b\xc3\xa9" "c\xe2\x82"), "application/octet-stream");
  });
  Result<std::string> text = http_get_text(provider.base_url() + "/text", kIgnore, kIgnore);
  ASSERT_TRUE(text);
  EXPECT_EQ(text.value(), "a\xEF\xBF\xBD" "b\xC3\xA9" "c\xEF\xBF\xBD");
}

// The request a caller words itself: its method, headers and body go out as given, and what came back
// is told apart by how far it got.
TEST(HttpExchange, SendsItsRequestAndTellsHowFarItGot) {
  fake::Provider provider;
  std::string method, header, posted;
  provider.set_route("/echo", [&](const httplib::Request& q, httplib::Response& r) {
    method = q.method;
    header = q.get_header_value("X-Kind");
    posted = q.body;
    r.set_content("0123456789", "text/plain");
  });
  provider.set_route("/broken", [](const httplib::Request&, httplib::Response& r) { r.status = 502; });
  HttpExchange exchange;
  exchange.url = provider.base_url() + "/echo";
  exchange.post = true;
  exchange.headers = {"X-Kind: probe", "Content-Type: application/json"};
  exchange.body = "{}";
  exchange.limit = 4;
  exchange.read_timeout = 5s;
  HttpAnswer answer = http_exchange(exchange);
  EXPECT_EQ(answer.stage, HttpStage::Done);
  EXPECT_EQ(answer.body, "0123");
  EXPECT_EQ(method, "POST");
  EXPECT_EQ(header, "probe");
  EXPECT_EQ(posted, "{}");
  exchange.url = provider.base_url() + "/broken";
  answer = http_exchange(exchange);
  EXPECT_EQ(answer.stage, HttpStage::Status);
  EXPECT_EQ(answer.status, 502);
  exchange.url = "http://127.0.0.1:1/nothing?secret=abcdef";
  answer = http_exchange(exchange);
  EXPECT_EQ(answer.stage, HttpStage::Transport);
  EXPECT_FALSE(answer.description.empty());
  EXPECT_EQ(answer.description.find("abcdef"), std::string::npos);
}

}  // namespace
