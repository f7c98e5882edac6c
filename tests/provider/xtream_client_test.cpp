/*
 * Tests the Xtream client. They cover how a typed server address is normalized, how API and stream
 * addresses carry the credentials, how an account check reads the user_info answer and reports it
 * on step 0 of the progress, and how JSON lists of channels, movies, series and categories become
 * items and category tables. Account and category tests talk over HTTP to a fake::Provider, whose
 * answers and faults each test sets. The item parsers are called directly on JSON built in the
 * test.
 */
#include "provider/xtream_client.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <limits>
#include <string>
#include <vector>

#include "support/fake_provider.hpp"
#include "support/recording_progress.hpp"
#include "text/entry_text.hpp"
#include "text/shown_text.hpp"

namespace {

// Parses JSON written in a test. Text that does not parse records a failure and yields a default
// JsonValue, so the test goes on.
JsonValue json(const std::string& text) {
  std::optional<JsonValue> value = parse_json(text);
  EXPECT_TRUE(value) << text;
  return value ? *value : JsonValue();
}

TEST(NormalizeServerUrl, Table) {
  struct Case {
    const char* typed;
    const char* normalized;
  };
  // A scheme is added only when the text has no "://" anywhere. Trailing slashes are dropped, then
  // a last player_api.php or get.php piece, matched with case, so "/get.php/player_api.php"
  // removes both. Empty text gives "http:".
  for (Case c : {Case{"example.com:8080", "http://example.com:8080"},
                 {"  https://example.com  ", "https://example.com"},
                 {"ftp://example.com", "ftp://example.com"},
                 {"x.com/a://b", "x.com/a://b"},
                 {"http://example.com///", "http://example.com"},
                 {"http://example.com/player_api.php", "http://example.com"},
                 {"http://example.com/PLAYER_API.PHP", "http://example.com/PLAYER_API.PHP"},
                 {"http://example.com/player_api.php/", "http://example.com/player_api.php"},
                 {"http://example.com/get.php", "http://example.com"},
                 {"http://example.com/get.php/player_api.php", "http://example.com"},
                 {"http://example.com/iptv/", "http://example.com/iptv"},
                 {"", "http:"},
                 {"\xE2\x80\x83" "example.com\xC2\xA0", "http://example.com"}}) {
    EXPECT_EQ(normalize_server_url(c.typed), c.normalized) << c.typed;
  }
}

TEST(XtreamClient, AddressesCarryTheCredentials) {
  // Server, username and password are trimmed. api_url percent-encodes spaces in the credentials
  // and appends the action and any extra query text, while stream_url puts the credentials into
  // the path with their spaces as they are.
  XtreamClient client(" example.com/ ", "  two words ", " pa ss ");
  EXPECT_EQ(client.username(), "two words");
  EXPECT_EQ(client.api_url("", ""), "http://example.com/player_api.php?username=two%20words&password=pa%20ss");
  EXPECT_EQ(client.api_url("get_short_epg", "&stream_id=42&limit=8"),
            "http://example.com/player_api.php?username=two%20words&password=pa%20ss&action=get_short_epg"
            "&stream_id=42&limit=8");
  EXPECT_EQ(client.stream_url("live", "7", "ts"), "http://example.com/live/two words/pa ss/7.ts");
}

TEST(XtreamClient, StreamAddressesEncodeOnlyWhatWouldBreakThePath) {
  struct Case {
    const char* password;
    const char* segment;
  };
  // In a stream path, "%", "?", "#" and a tab are encoded, so "%20" becomes "%2520"; "&", "=", "+"
  // and non-ASCII text are left alone.
  for (Case c : {Case{"p%20q", "p%2520q"}, {"a?b", "a%3Fb"}, {"a#b", "a%23b"}, {"tab\tx", "tab%09x"},
                 {"a&b=c+d", "a&b=c+d"}, {"é", "é"}}) {
    XtreamClient client("http://h", "u", c.password);
    EXPECT_EQ(client.stream_url("movie", "1", "mkv"), std::string("http://h/movie/u/") + c.segment + "/1.mkv");
  }
}

TEST(ExpirySuffix, UtcDates) {
  // Times are read in UTC, so the last second of a day still gives that day; past a far upper
  // bound, the suffix is empty.
  EXPECT_EQ(expiry_suffix(1772841600), " · until 7 Mar 2026");
  EXPECT_EQ(expiry_suffix(1772841600 + 86399), " · until 7 Mar 2026");
  EXPECT_EQ(expiry_suffix(951782400), " · until 29 Feb 2000");
  EXPECT_EQ(expiry_suffix(8210298412799), " · until 31 Dec 262143");
  EXPECT_EQ(expiry_suffix(8210298412800), "");
  EXPECT_EQ(expiry_suffix(std::numeric_limits<int64_t>::max()), "");
}

// Each test gets a fresh fake provider and progress recorder. client() builds a client for
// user/pass at the provider's address, and answer_with makes the provider answer the action with
// an empty name with a fixed JSON body.
class AccountCheck : public ::testing::Test {
 protected:
  fake::Provider provider;
  RecordingProgress progress;
  XtreamClient client() const { return XtreamClient(provider.base_url(), "user", "pass"); }
  void answer_with(const std::string& body) {
    provider.set_action_handler("", [body](const httplib::Request&, httplib::Response& r) {
      r.set_content(body, "application/json; charset=utf-8");
    });
  }
};

TEST_F(AccountCheck, GoodAccount) {
  // With the provider's default account the check passes, step 0 is Done with the status and
  // expiry, and step 1 stays Waiting.
  Result<Account> account = client().check_account(progress);
  ASSERT_TRUE(account) << account.error();
  EXPECT_EQ(account.value().status, "Active");
  EXPECT_EQ(account.value().expires, 1772841600);
  EXPECT_EQ(account.value().max_connections, "2");
  EXPECT_EQ(account.value().active_connections, "1");
  EXPECT_EQ(progress.step(0).state, StepState::Done);
  EXPECT_EQ(progress.step(0).message, "Active · until 7 Mar 2026");
  EXPECT_EQ(progress.step(1).state, StepState::Waiting);
}

TEST_F(AccountCheck, AnswersTable) {
  const std::string login_failed = "Login failed: the server didn't accept that username and password.";
  struct Case {
    std::string user_info;  // the JSON of "user_info"
    std::string error;      // empty: passes
    std::string message;    // step 0 when it passes
  };
  // auth passes as 1, "1" or 1.5, but fails as 0, "0", null or true, when missing, or when
  // user_info is not an object. Status compares without case and is trimmed, and an empty status
  // reads as Active. An exp_date that is null, 0 or negative adds no expiry. Any other status,
  // even "Actived", fails.
  const std::vector<Case> cases = {
      {R"({"auth":"1"})", "", "Active"},
      {R"({"auth":1.5,"status":"ACTIVE","exp_date":"1772841600"})", "", "ACTIVE · until 7 Mar 2026"},
      {R"({"auth":1,"status":"","exp_date":null})", "", "Active"},
      {R"({"auth":1,"exp_date":0})", "", "Active"},
      {R"({"auth":1,"exp_date":"-5"})", "", "Active"},
      {R"({"auth":1,"status":" active "})", "", "active"},
      {R"({"auth":0})", login_failed, ""},
      {R"({"auth":"0"})", login_failed, ""},
      {R"({"auth":null})", login_failed, ""},
      {R"({"auth":true})", login_failed, ""},
      {R"({"status":"Active"})", login_failed, ""},
      {R"([{"auth":1}])", login_failed, ""},
      {R"({"auth":1,"status":"Banned"})", "Your subscription is not active (status: Banned). Contact your provider.", ""},
      {R"({"auth":1,"status":"Actived"})", "Your subscription is not active (status: Actived). Contact your provider.", ""},
      // A status of a megabyte is quoted in part, so that the sentence stays readable on every screen.
      {R"({"auth":1,"status":")" + std::string(1 << 20, 'x') + R"("})",
       "Your subscription is not active (status: " + std::string(kLongestQuotedText, 'x') +
           "\xE2\x80\xA6). Contact your provider.",
       ""},
  };
  for (const Case& c : cases) {
    answer_with(R"({"user_info":)" + c.user_info + "}");
    // A new recorder for each case, so step 0 reflects only this check.
    RecordingProgress fresh;
    Result<Account> account = client().check_account(fresh);
    if (c.error.empty()) {
      ASSERT_TRUE(account) << c.user_info << ": " << account.error();
      EXPECT_EQ(fresh.step(0).message, c.message) << c.user_info;
      EXPECT_EQ(fresh.step(0).state, StepState::Done);
    } else {
      ASSERT_FALSE(account) << c.user_info;
      EXPECT_EQ(account.error(), c.error);
      EXPECT_EQ(fresh.step(0).state, StepState::Failed);
      EXPECT_EQ(fresh.step(0).message, "Not accepted");
    }
  }
  // A reply without user_info, or a bare list, is read as a failed login.
  answer_with(R"({"server_info":{}})");
  EXPECT_EQ(client().check_account(progress).error(), login_failed);
  answer_with("[]");
  EXPECT_EQ(client().check_account(progress).error(), login_failed);
}

TEST_F(AccountCheck, ExpiredDisabledAndWrongLogins) {
  provider.set_account(fake::Account::expired());
  EXPECT_EQ(client().check_account(progress).error(),
            "Your subscription is not active (status: Expired). Contact your provider.");
  provider.set_account(fake::Account::disabled());
  EXPECT_EQ(client().check_account(progress).error(),
            "Your subscription is not active (status: Disabled). Contact your provider.");
  provider.set_account(fake::Account{});
  XtreamClient wrong(provider.base_url(), "user", "nope");
  EXPECT_EQ(wrong.check_account(progress).error(),
            "Login failed: the server didn't accept that username and password.");
}

TEST_F(AccountCheck, TransportAndStatusTextsPassThrough) {
  // An HTTP error status gives its own message naming the code, and step 0 still shows "Not
  // accepted"; an HTML reply is reported as unreadable.
  provider.set_fault("", fake::Fault{.status = 403});
  Result<Account> refused = client().check_account(progress);
  EXPECT_EQ(refused.error(),
            "The provider refused access (HTTP 403). Check your login details and that your subscription is active.");
  EXPECT_EQ(progress.step(0).message, "Not accepted");
  provider.set_fault("", fake::Fault{.html = true});
  EXPECT_EQ(client().check_account(progress).error(),
            "The server sent a response the app couldn't read. Check the server address.");
}

TEST(XtreamItems, LiveNumbering) {
  XtreamClient client("http://h", "u", "p");
  CategoryTable none;
  // An entry is kept only with a stream_id that reads as a whole number, given as a number or as a
  // digit string; 12.0 counts as 12, while the name-only entry, "x1", null and the bare string are
  // skipped.
  JsonValue list = json(R"([{"name":"no id"},{"stream_id":"123","name":" A "},{"stream_id":12.0},
                            {"stream_id":5,"num":"7"},{"stream_id":6,"num":4294967297},{"stream_id":-1},
                            {"stream_id":"x1"},{"stream_id":null},"text"])");
  std::vector<Item> items;
  std::vector<const JsonValue*> entries = json_list(list);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (auto item = parse_live_item(i, *entries[i], none, client)) items.push_back(*item);
  }
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].key, "live:123");
  EXPECT_EQ(items[0].name, "A");
  EXPECT_EQ(items[0].url, "http://h/live/u/p/123.ts");
  // Without "num", the number is the list index plus one: "123" sits at index 1, so it is 2.
  EXPECT_EQ(items[0].number, 2u);
  EXPECT_EQ(items[0].group, "Uncategorized");
  EXPECT_EQ(items[1].key, "live:12");
  EXPECT_EQ(items[1].number, 3u);
  EXPECT_EQ(items[2].number, 7u);
  // num 4294967297 is 2^32 + 1, and keeping its low 32 bits leaves 1.
  EXPECT_EQ(items[3].number, 1u);  // low 32 bits
  EXPECT_EQ(items[4].key, "live:18446744073709551615");
  EXPECT_EQ(items[4].stream_id, UINT64_MAX);
}

TEST(XtreamItems, MoviesAndSeries) {
  XtreamClient client("http://h", "u", "p");
  CategoryTable table;
  table.by_id["5"] = "Drama";
  // category_id matches the table whether given as a number or a string. Without
  // container_extension the address ends in .mp4, and movies get number 0.
  Item plain = *parse_movie_item(json(R"({"stream_id":1,"category_id":5,"rating":7.5})"), table, client);
  EXPECT_EQ(plain.url, "http://h/movie/u/p/1.mp4");
  EXPECT_EQ(plain.group, "Drama");
  EXPECT_EQ(plain.rating, "7.5");
  EXPECT_EQ(plain.number, 0u);
  Item mkv = *parse_movie_item(json(R"({"stream_id":2,"container_extension":"mkv","category_id":"5"})"), table, client);
  EXPECT_EQ(mkv.url, "http://h/movie/u/p/2.mkv");
  EXPECT_EQ(mkv.group, "Drama");
  // A series gets no stream address and no stream_id. Its cover becomes the logo, its plot is
  // trimmed, and an unknown category gives Uncategorized. An entry without series_id yields
  // nothing.
  Item show = *parse_series_item(json(R"({"series_id":"9","cover":"c.jpg","plot":" p ","category_id":"6"})"), table,
                                 client);
  EXPECT_EQ(show.key, "series:9");
  EXPECT_EQ(show.series_id, 9u);
  EXPECT_FALSE(show.stream_id);
  EXPECT_EQ(show.url, "");
  EXPECT_EQ(show.logo, "c.jpg");
  EXPECT_EQ(show.plot, "p");
  EXPECT_EQ(show.group, "Uncategorized");
  EXPECT_FALSE(parse_series_item(json(R"({"stream_id":9})"), table, client));
}

TEST(XtreamItems, YearTable) {
  struct Case {
    const char* entry;
    const char* year;
  };
  // year is used when it holds four digits; otherwise releaseDate, release_date or releasedate is
  // tried. A date, or a letter after the four digits, still gives the year, and "21" gives none.
  for (Case c : {Case{R"({"year":"","releaseDate":"2019-05-01"})", "2019"}, {R"({"year":"n/a","release_date":"1999"})", "1999"},
                 {R"({"year":2020})", "2020"}, {R"({"year":"21"})", ""}, {R"({"releasedate":"1987x"})", "1987"},
                 {R"({})", ""}}) {
    EXPECT_EQ(item_year(json(c.entry)), c.year) << c.entry;
  }
}

TEST(XtreamItems, HugeTextsAreCutWhereTheyEnterAndHugeAddressesLeftOut) {
  XtreamClient client("http://h", "u", "p");
  CategoryTable none;
  // long_address is one character over kLongestEntryAddress. As a picture address it is dropped,
  // and as a container extension it makes the movie's address too long.
  const std::string huge(10u << 20, 'x'), long_address(kLongestEntryAddress + 1, 'a');
  const auto entry = [](const std::string& fields) { return json("{\"stream_id\":1,\"series_id\":2," + fields + "}"); };
  const auto field = [](const char* key, const std::string& value) {
    return "\"" + std::string(key) + "\":\"" + value + "\"";
  };

  const Item live = *parse_live_item(0, entry(field("name", huge) + "," + field("stream_icon", long_address)), none, client);
  EXPECT_EQ(live.name, entry_text(huge));
  EXPECT_EQ(live.logo, "") << "a picture address longer than any real one is dropped";
  EXPECT_EQ(live.key, "live:1");

  const Item movie = *parse_movie_item(entry(field("name", huge) + "," + field("rating", huge)), none, client);
  EXPECT_EQ(movie.name, entry_text(huge));
  EXPECT_EQ(movie.rating, entry_text(huge));
  EXPECT_EQ(movie.url, "http://h/movie/u/p/1.mp4");
  EXPECT_FALSE(parse_movie_item(entry(field("container_extension", long_address)), none, client))
      << "an address longer than any real one is left out, not cut";

  const Item show = *parse_series_item(entry(field("name", huge) + "," + field("plot", huge) + "," +
                                             field("cover", long_address)), none, client);
  EXPECT_EQ(show.name, entry_text(huge));
  // The plot is cut with entry_description, while names and ratings are cut with entry_text.
  EXPECT_EQ(show.plot, entry_description(huge));
  EXPECT_EQ(show.logo, "");

  const Item again = *parse_movie_item(entry(field("name", huge) + "," + field("rating", huge)), none, client);
  EXPECT_EQ(again, movie) << "the same entry read twice gives the same item";
}

TEST(XtreamCategories, ListsObjectsDuplicatesAndEmptyNames) {
  fake::Provider provider;
  XtreamClient client(provider.base_url(), "user", "pass");
  // Given as an object, the categories come out as Ten then Nine rather than in text order, and a
  // numeric category_id is keyed as its text.
  provider.set_action_body("get_live_categories",
                           R"({"9":{"category_id":"9","category_name":"Nine"},"10":{"category_id":10,"category_name":"Ten"}})");
  CategoryTable table = client.categories("get_live_categories");
  EXPECT_EQ(table.names, (std::vector<std::string>{"Ten", "Nine"}));
  EXPECT_EQ(table.by_id.at("10"), "Ten");

  // Given as a list, names keep duplicates in order, an empty name is left out of both names and
  // by_id, and a repeated id maps to its later name.
  provider.set_action_body("get_live_categories", R"([{"category_id":"1","category_name":"News"},
      {"category_id":"2","category_name":"News"},{"category_id":"3","category_name":""},
      {"category_id":"1","category_name":"Later"}])");
  table = client.categories("get_live_categories");
  EXPECT_EQ(table.names, (std::vector<std::string>{"News", "News", "Later"}));
  EXPECT_EQ(table.by_id.at("1"), "Later");
  EXPECT_EQ(table.by_id.at("2"), "News");
  EXPECT_EQ(table.by_id.count("3"), 0u);

  const std::string huge(1u << 20, 'c');
  provider.set_action_body("get_live_categories", R"([{"category_id":"1","category_name":")" + huge + R"("}])");
  table = client.categories("get_live_categories");
  EXPECT_EQ(table.names, std::vector<std::string>{entry_text(huge)});
  EXPECT_EQ(table.by_id.at("1"), entry_text(huge)) << "items name the same group as the list";

  // An HTTP error, or an object holding no category entries, gives an empty table.
  provider.set_fault("get_live_categories", fake::Fault{.status = 500});
  EXPECT_TRUE(client.categories("get_live_categories").names.empty());
  provider.set_fault("get_live_categories", fake::Fault{});
  provider.set_action_body("get_live_categories", R"({"error":"none"})");
  EXPECT_TRUE(client.categories("get_live_categories").names.empty());
}

TEST(ReportSectionCount, Messages) {
  RecordingProgress progress;
  // The count is written with comma thousands separators before the noun, and the step is marked
  // Done.
  report_section_count(progress, 3, 1500, "series");
  EXPECT_EQ(progress.step(3).message, "1,500 series");
  EXPECT_EQ(progress.step(3).state, StepState::Done);
  report_section_count(progress, 1, 12345, "channels");
  EXPECT_EQ(progress.step(1).message, "12,345 channels");
}

}  // namespace
