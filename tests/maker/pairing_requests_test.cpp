/*
 * Checks the low-level pairing requests against a fake::Provider HTTP server. pairing_get sends a
 * bearer secret and an Accept header, pairing_post sends a JSON body, and both parse a JSON
 * answer. Failures come back as fixed texts that name only the host.
 */
#include "maker/pairing_requests.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "support/fake_provider.hpp"

namespace {

// rfind starting at 0 can only match at the first position, so this is a prefix test.
bool starts_with(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

TEST(Pairing, GetAndPostCarryTheirHeadersAndBody) {
  fake::Provider provider;
  std::string authorization, accept, content_type, posted;
  provider.set_route("/api/poll", [&](const httplib::Request& q, httplib::Response& r) {
    authorization = q.get_header_value("Authorization");
    accept = q.get_header_value("Accept");
    // A charset parameter after application/json is still accepted.
    r.set_content("{\"link\":\"x\"}", "application/json; charset=utf-8");
  });
  provider.set_route("/api/register", [&](const httplib::Request& q, httplib::Response& r) {
    content_type = q.get_header_value("Content-Type");
    posted = q.body;
    r.set_content("{\"code\":\"AB12\"}", "application/json; charset=utf-8");
  });
  Result<JsonValue> polled = pairing_get(provider.base_url() + "/api/poll", "s3cret");
  ASSERT_TRUE(polled) << polled.error();
  EXPECT_EQ(json_text(polled.value(), "link"), "x");
  EXPECT_EQ(authorization, "Bearer s3cret");
  EXPECT_EQ(accept, "application/json");
  Result<JsonValue> registered = pairing_post(provider.base_url() + "/api/register", "{\"secret\":\"s\"}");
  ASSERT_TRUE(registered) << registered.error();
  EXPECT_EQ(json_text(registered.value(), "code"), "AB12");
  EXPECT_EQ(content_type, "application/json");
  EXPECT_EQ(posted, "{\"secret\":\"s\"}");
}

TEST(Pairing, FailureTexts) {
  fake::Provider provider;
  provider.set_route("/status", [](const httplib::Request&, httplib::Response& r) { r.status = 500; });
  provider.set_route("/long", [](const httplib::Request&, httplib::Response& r) {
    // A quote, 10485759 letters and a quote make 10485761 bytes, one over the 10485760-byte limit.
    r.set_content("\"" + std::string(10485759, 'a') + "\"", "application/octet-stream");  // 10,485,761 bytes
  });
  provider.set_route("/limit", [](const httplib::Request&, httplib::Response& r) {
    // 10485758 letters plus two quotes make 10485760 bytes, which passes.
    r.set_content("\"" + std::string(10485758, 'a') + "\"", "application/octet-stream");  // exactly the limit
  });
  provider.set_route("/html", [](const httplib::Request&, httplib::Response& r) {
    r.set_content("<html></html>", "text/html");
  });
  const std::string unexpected = "The pairing service sent an unexpected answer.";
  EXPECT_EQ(pairing_get(provider.base_url() + "/status", "s").error(), "The pairing service answered HTTP 500.");
  EXPECT_EQ(pairing_get(provider.base_url() + "/long", "s").error(), unexpected);
  EXPECT_TRUE(pairing_get(provider.base_url() + "/limit", "s").ok());
  // text/html is refused as unexpected, even with a 200 status.
  EXPECT_EQ(pairing_post(provider.base_url() + "/html", "{}").error(), unexpected);
  // Port 1 on loopback refuses the connection; the text names only the host, ends with a period
  // and leaves out the query holding "abcdef".
  Result<JsonValue> unreachable = pairing_get("http://127.0.0.1:1/api/poll?secret=abcdef", "s");
  ASSERT_FALSE(unreachable);
  EXPECT_TRUE(starts_with(unreachable.error(), "Couldn't reach 127.0.0.1 (")) << unreachable.error();
  EXPECT_EQ(unreachable.error().back(), '.');
  EXPECT_EQ(unreachable.error().find("abcdef"), std::string::npos);
  // An address the transfer cannot read is named by its host, never by the user written before an "@".
  Result<JsonValue> unreadable = pairing_get("http://me@pair host.example/api/poll", "s");
  ASSERT_FALSE(unreadable);
  EXPECT_TRUE(starts_with(unreadable.error(), "Couldn't reach pair host.example (")) << unreadable.error();
}

}  // namespace
