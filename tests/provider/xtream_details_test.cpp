/*
 * Tests how Xtream detail answers become movie, series and guide data, partly through a fake
 * provider's HTTP server and `XtreamClient`, and partly by calling the parsing functions directly
 * on `parse_json` results. Each HTTP test serves a chosen body or fault for one action, asks the
 * client for one item, and checks the parsed fields. The helpers are small: `client_of` builds a
 * client with fixed credentials, `series_answer` fetches one series from a given body, `layout`
 * reduces a series to season numbers and episode ids, and `b64` builds base64 guide texts. Season
 * key parsing and guide text decoding are tested on their own.
 */
#include "provider/xtream_details.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <ctime>
#include <string>
#include <vector>

#include "provider/xtream_client.hpp"
#include "support/fake_provider.hpp"
#include "text/entry_text.hpp"

namespace {

// Every client gets the credentials "user" and "pass", which is why the expected episode stream
// addresses contain "/user/pass/".
XtreamClient client_of(const fake::Provider& provider) { return XtreamClient(provider.base_url(), "user", "pass"); }

// Serves `body` as the only answer to "get_series_info" and asks for series 7. A failed request is
// recorded as a test failure, and an empty `SeriesInfo` is returned so the calling test can go on.
SeriesInfo series_answer(const std::string& body) {
  fake::Provider provider;
  provider.set_action_body("get_series_info", body);
  auto info = client_of(provider).series_info(7);
  // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
  // returning void.
  EXPECT_TRUE(info) << info.error();
  return info ? info.value() : SeriesInfo{};
}

// Season numbers with the ids of their episodes, in order.
std::vector<std::pair<uint32_t, std::vector<std::string>>> layout(const SeriesInfo& info) {
  std::vector<std::pair<uint32_t, std::vector<std::string>>> out;
  // Seasons are walked in stored order, so comparing the result checks both the grouping and the
  // sorting.
  for (const auto& [season, episodes] : info.seasons) {
    std::vector<std::string> ids;
    for (const Episode& episode : episodes) ids.push_back(episode.id);
    out.emplace_back(season, ids);
  }
  return out;
}

using Layout = std::vector<std::pair<uint32_t, std::vector<std::string>>>;

// Standard base64 with '=' padding, taking three input bytes per group. For "ab", the group is
// 0x616200, which yields "YWI=".
std::string b64(const std::string& text) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < text.size(); i += 3) {
    // The byte goes through uint8_t before widening, so bytes of 0x80 and above (as in UTF-8 "Café
    // Ω") don't sign-extend into the group's upper bits where char is signed.
    uint32_t group = uint32_t(uint8_t(text[i])) << 16;
    if (i + 1 < text.size()) group |= uint32_t(uint8_t(text[i + 1])) << 8;
    if (i + 2 < text.size()) group |= uint8_t(text[i + 2]);
    out += digits[(group >> 18) & 63];
    out += digits[(group >> 12) & 63];
    // Padding appears only in the last group: one leftover byte gives two '=', and two leftover
    // bytes give one.
    out += i + 1 < text.size() ? digits[(group >> 6) & 63] : '=';
    out += i + 2 < text.size() ? digits[group & 63] : '=';
  }
  return out;
}

}  // namespace

// An empty "cover_big" falls back to "movie_image", "plot" is trimmed and wins over "description",
// and a numeric rating comes back as the text "7.5".
TEST(MovieInfo, FieldsWithTheirFallbacksAndTheRequestAddress) {
  fake::Provider provider;
  std::string asked_id;
  // The handler records the "vod_id" query parameter, so the test can check the id the client
  // actually sent.
  provider.set_action_handler("get_vod_info", [&](const httplib::Request& q, httplib::Response& r) {
    asked_id = q.get_param_value("vod_id");
    r.set_content(R"({"info":{"cover_big":"","movie_image":"http://img/p.jpg","plot":" A plot ","description":"no",
      "genre":"Drama","duration":"01:42:00","director":"D. Rector","actors":"A, B","release_date":"2001-02-03",
      "rating":7.5},"movie_data":{"stream_id":42}})", "application/json");
  });
  auto info = client_of(provider).movie_info(42);
  ASSERT_TRUE(info) << info.error();
  EXPECT_EQ(asked_id, "42");
  const MovieInfo& m = info.value();
  EXPECT_EQ(m.cover, "http://img/p.jpg");
  EXPECT_EQ(m.plot, "A plot");
  EXPECT_EQ(m.genre, "Drama");
  EXPECT_EQ(m.duration, "01:42:00");
  EXPECT_EQ(m.director, "D. Rector");
  EXPECT_EQ(m.cast, "A, B");
  EXPECT_EQ(m.release_date, "2001-02-03");
  EXPECT_EQ(m.rating, "7.5");
}

TEST(MovieInfo, OddAnswersGiveEmptyFieldsAndFailuresTheirText) {
  // Wrongly typed, null or missing "info" objects, and top-level arrays or strings, all still
  // succeed with empty fields. Only an HTTP error or an HTML page makes the request fail.
  for (const char* body : {R"({"info":[]})", R"({"info":null})", R"({"movie_data":{}})", "[]", "\"text\"", "{}"}) {
    fake::Provider provider;
    provider.set_action_body("get_vod_info", body);
    auto info = client_of(provider).movie_info(1);
    ASSERT_TRUE(info) << body;
    EXPECT_EQ(info.value().plot, "") << body;
    EXPECT_EQ(info.value().cover, "") << body;
  }
  fake::Provider provider;
  provider.set_fault("get_vod_info", fake::Fault{.status = 500});
  EXPECT_FALSE(client_of(provider).movie_info(1));
  provider.set_fault("get_vod_info", fake::Fault{.html = true});
  auto html = client_of(provider).movie_info(1);
  ASSERT_FALSE(html);
  // A failure must carry a readable message, not just a false result.
  EXPECT_FALSE(html.error().empty());
}

// Series facts come only from "plot", "genre", "cast", "releaseDate", "rating" and "cover". The
// "no" values under "actors" and "release_date" must not leak in.
TEST(SeriesInfo, InfoFieldsUseOnlyTheirOwnKeys) {
  fake::Provider provider;
  std::string asked_id;
  provider.set_action_handler("get_series_info", [&](const httplib::Request& q, httplib::Response& r) {
    asked_id = q.get_param_value("series_id");
    r.set_content(R"({"info":{"plot":"P","genre":"G","cast":"C","actors":"no","releaseDate":"2020",
      "release_date":"no","rating":"8","cover":"http://c"},"episodes":{}})", "application/json");
  });
  auto info = client_of(provider).series_info(300001);
  ASSERT_TRUE(info) << info.error();
  EXPECT_EQ(asked_id, "300001");
  EXPECT_EQ(info.value().plot, "P");
  EXPECT_EQ(info.value().genre, "G");
  EXPECT_EQ(info.value().cast, "C");
  EXPECT_EQ(info.value().release_date, "2020");
  EXPECT_EQ(info.value().rating, "8");
  EXPECT_EQ(info.value().cover, "http://c");
  // An empty "episodes" object gives no seasons at all.
  EXPECT_TRUE(info.value().seasons.empty());

  // With only the keys the series parser ignores, the fields stay empty.
  auto missing = series_answer(R"({"info":{"release_date":"2020","actors":"A"}})");
  EXPECT_EQ(missing.release_date, "");
  EXPECT_EQ(missing.cast, "");
}

TEST(SeriesInfo, EpisodesGroupedIntoSortedSeasons) {
  struct Case {
    const char* name;
    const char* episodes;
    Layout expected;
  };
  // Notes on the cases. The keys "1" and "01" both mean season 1, and "01" sorts first in byte
  // order. An episode's own "season" overrides its key or array position. Invalid keys fall into
  // season 0 in byte order ("", "-1", "99999999999", "S1"). Episodes are sorted stably by number,
  // with 0 or a missing number first.
  const Case cases[] = {
      {"object keyed 1, 2, 10",
       R"({"10":[{"id":"c"}],"2":[{"id":"b"}],"1":[{"id":"a"}]})",
       {{1, {"a"}}, {2, {"b"}}, {10, {"c"}}}},
      {"array of two lists; an episode naming season 3 goes there",
       R"([[{"id":"a"},{"id":"x","season":3}],[{"id":"b"}]])",
       {{1, {"a"}}, {2, {"b"}}, {3, {"x"}}}},
      {"keys 1 and 01 merged in key order",
       R"({"1":[{"id":"one"}],"01":[{"id":"zero-one"}]})",
       {{1, {"zero-one", "one"}}}},
      {"array position and key meet in one season",
       R"([[{"id":"a"}],[{"id":"b","season":"1"}]])",
       {{1, {"a", "b"}}}},
      {"keys that are no season number file under 0",
       R"({"S1":[{"id":"s"}],"-1":[{"id":"m"}],"":[{"id":"e"}],"+4":[{"id":"p"}],"99999999999":[{"id":"big"}],
          "x":[{"id":"own","season":5}]})",
       {{0, {"e", "m", "big", "s"}}, {4, {"p"}}, {5, {"own"}}}},
      {"episode lists given as objects", R"({"2":{"b":{"id":"2b"},"a":{"id":"2a"}}})", {{2, {"2a", "2b"}}}},
      {"episode numbers sorted, ties kept, none first",
       R"({"1":[{"id":"e3","episode_num":3},{"id":"e1","episode_num":"1"},{"id":"z1","episode_num":0},
          {"id":"e2","episode_num":2.9},{"id":"z2","episode_num":0},{"id":"none"}]})",
       {{1, {"z1", "z2", "none", "e1", "e2", "e3"}}}},
      {"entries without an id skipped",
       R"({"1":[{"id":""},{"title":"no id"},null,7,"s",{"id":"  "},{"id":"ok"}]})", {{1, {"ok"}}}},
      {"seasons out of order", R"({"3":[{"id":"c"}],"1":[{"id":"a","season":9}],"2":[{"id":"b","season":1}]})",
       {{1, {"b"}}, {3, {"c"}}, {9, {"a"}}}},
      {"null", "null", {}},
      {"a string", R"("episodes")", {}},
      {"a number", "5", {}},
      {"empty lists", R"({"1":[],"2":{}})", {}},
      {"lists that are not lists", R"([7,"x",null])", {}},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE adds the case name to any failure reported in this iteration.
    SCOPED_TRACE(c.name);
    // Each case's episodes value is spliced into a full answer that has an empty "info" object.
    EXPECT_EQ(layout(series_answer(std::string(R"({"info":{},"episodes":)") + c.episodes + "}")), c.expected);
  }
  // An answer without an "episodes" key, or one that is a bare array, yields no seasons rather
  // than an error.
  EXPECT_TRUE(series_answer(R"({"info":{}})").seasons.empty());
  EXPECT_TRUE(series_answer(R"([1,2])").seasons.empty());
}

// A numeric id becomes the text "1234". Stream addresses follow
// base/series/user/pass/id.extension, with mp4 used when "container_extension" is absent. An
// "info" array instead of an object leaves the plot empty.
TEST(SeriesInfo, EpisodeFieldsAndStreamAddresses) {
  fake::Provider provider;
  provider.set_action_body("get_series_info", R"({"episodes":{"1":[
      {"id":1234,"title":" Pilot ","episode_num":1,"info":{"plot":"Starts","duration":"00:45:00"}},
      {"id":"88","title":"Two","episode_num":2,"container_extension":"mkv","info":[]},
      {"id":"99","season":4294967298,"episode_num":-1}]}})");
  XtreamClient client = client_of(provider);
  auto info = client.series_info(3);
  ASSERT_TRUE(info) << info.error();
  ASSERT_EQ(info.value().seasons.size(), 2u);
  const auto& [first_number, first] = info.value().seasons[0];
  EXPECT_EQ(first_number, 1u);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].id, "1234");
  EXPECT_EQ(first[0].title, "Pilot");
  EXPECT_EQ(first[0].plot, "Starts");
  EXPECT_EQ(first[0].duration, "00:45:00");
  EXPECT_EQ(first[0].season, 1u);
  // The episode extension defaults to mp4.
  EXPECT_EQ(first[0].url, provider.base_url() + "/series/user/pass/1234.mp4");
  EXPECT_EQ(first[1].url, provider.base_url() + "/series/user/pass/88.mkv");
  EXPECT_EQ(first[1].plot, "");
  // Numbers are cut to their low 32 bits: 4294967298 is season 2, -1 is episode 4294967295.
  const auto& [second_number, second] = info.value().seasons[1];
  EXPECT_EQ(second_number, 2u);
  EXPECT_EQ(second[0].episode_num, 4294967295u);
}

TEST(Details, HugeTextsAreCutWhereTheyEnterAndHugeAddressesLeftOut) {
  // Texts are 3 MiB each. The address is one character past `kLongestEntryAddress`, so it tests
  // the limit exactly.
  const std::string huge(3u << 20, 'x'), long_address(kLongestEntryAddress + 1, '1');
  const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
  auto movie_answer = parse_json(R"({"info":{"plot":)" + quoted(huge) + R"(,"genre":)" + quoted(huge) +
                                 R"(,"duration":)" + quoted(huge) + R"(,"director":)" + quoted(huge) +
                                 R"(,"actors":)" + quoted(huge) + R"(,"release_date":)" + quoted(huge) +
                                 R"(,"rating":)" + quoted(huge) + R"(,"movie_image":)" + quoted(long_address) + "}}");
  ASSERT_TRUE(movie_answer);
  // Movie parsing is called directly on the parsed answer, skipping HTTP.
  const MovieInfo movie = movie_info_from_answer(*movie_answer);
  // Plots are cut with `entry_description`, while the shorter facts are cut with `entry_text`.
  EXPECT_EQ(movie.plot, entry_description(huge));
  for (const std::string* fact : {&movie.genre, &movie.duration, &movie.director, &movie.cast, &movie.release_date,
                                  &movie.rating}) {
    EXPECT_EQ(*fact, entry_text(huge));
  }
  EXPECT_EQ(movie.cover, "") << "a picture address longer than any real one is no picture";

  fake::Provider provider;
  provider.set_action_body("get_series_info", R"({"info":{"plot":)" + quoted(huge) + R"(,"genre":)" + quoted(huge) +
                                                  R"(,"cast":)" + quoted(huge) + R"(,"cover":)" + quoted(long_address) +
                                                  R"(},"episodes":{"1":[{"id":)" + quoted(long_address) +
                                                  R"(,"title":"Too long an id"},{"id":"7","episode_num":1,"title":)" +
                                                  quoted(huge) + R"(,"info":{"plot":)" + quoted(huge) +
                                                  R"(,"duration":)" + quoted(huge) + "}}]}}");
  auto series = client_of(provider).series_info(3);
  ASSERT_TRUE(series) << series.error();
  EXPECT_EQ(series.value().plot, entry_description(huge));
  EXPECT_EQ(series.value().genre, entry_text(huge));
  EXPECT_EQ(series.value().cast, entry_text(huge));
  EXPECT_EQ(series.value().cover, "");
  // The episode whose id exceeds the address limit is dropped entirely, so only "7" remains in
  // season 1.
  ASSERT_EQ(layout(series.value()), (Layout{{1, {"7"}}})) << "an id longer than any real one is left out, not cut";
  const Episode& episode = series.value().seasons[0].second[0];
  EXPECT_EQ(episode.title, entry_text(huge));
  EXPECT_EQ(episode.plot, entry_description(huge));
  EXPECT_EQ(episode.duration, entry_text(huge));

  auto listings = parse_json(R"([{"title":)" + quoted(huge) + R"(,"description":)" + quoted(huge) +
                             R"(,"start_timestamp":1,"stop_timestamp":2}])");
  ASSERT_TRUE(listings);
  // The current time is 0 here, so the listing with start 1 and stop 2 counts as upcoming.
  const auto guide = upcoming_guide_entries(json_list(*listings), 0);
  ASSERT_EQ(guide.size(), 1u);
  EXPECT_EQ(guide[0].title, entry_text(huge));
  EXPECT_EQ(guide[0].description, entry_description(huge));
}

// Only an optional single '+', then decimal digits (leading zeros allowed), fitting in 32 bits,
// are accepted. Everything else returns 0, which is also the season used for keys that are not
// numbers.
TEST(SeasonKey, OnlyPlainDecimalNumbers) {
  EXPECT_EQ(season_key_number("1"), 1u);
  EXPECT_EQ(season_key_number("01"), 1u);
  EXPECT_EQ(season_key_number("+7"), 7u);
  EXPECT_EQ(season_key_number("4294967295"), 4294967295u);
  // "4294967296" is one past the 32-bit maximum, so it is rejected rather than wrapped.
  for (const char* key : {"", "+", "-1", "S1", "1 ", " 1", "4294967296", "1.0", "++1"}) {
    EXPECT_EQ(season_key_number(key), 0u) << key;
  }
}

// Text is decoded only when it is strict standard base64 and the bytes form valid UTF-8, and the
// result is trimmed. Otherwise the input comes back trimmed but otherwise unchanged.
TEST(GuideText, StrictBase64OfUtf8IsDecoded) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {b64("  Evening News \n"), "Evening News"},
      {b64("Café Ω"), "Café Ω"},
      {b64("ab"), "ab"},
      {"Hello", "Hello"},                   // five letters: no base64
      {"abcd", "abcd"},                     // decodes to bytes that are not UTF-8
      {"SGVs\nbG8=", "SGVs\nbG8="},         // a line break inside
      {"SGVsbG8", "SGVsbG8"},               // padding missing
      {"QR==", "QR=="},                     // unused bits set
      {"SGVsbA=", "SGVsbA="},
      {"SGVs bG8=", "SGVs bG8="},
      {"-_-_", "-_-_"},                     // the URL-safe alphabet
      {"=AAA", "=AAA"},
      {"SG=s", "SG=s"},
      {"  plain title  ", "plain title"},
      {"", ""},
  };
  // The input is streamed after a failure because several cases differ only in whitespace or
  // padding.
  for (const Case& c : cases) EXPECT_EQ(decode_guide_text(c.in), c.out) << c.in;
}

// The current time is 1000. "ended" stops exactly at 1000 and is dropped, while "now" stops at
// 1001 and is kept. Entries missing start or stop, and non-objects, are skipped. String timestamps
// may carry spaces, and "3000.5" is read as 3000.
TEST(Guide, UpcomingEntriesAtAFixedTime) {
  auto listings = parse_json(R"([
      {"title":"ended","start_timestamp":"100","stop_timestamp":"1000"},
      {"title":"now","start_timestamp":900,"stop_timestamp":1001},
      {"title":"no start","stop_timestamp":5000},
      {"title":"no stop","start_timestamp":5000},
      {"title":"later","start_timestamp":" 2000 ","stop_timestamp":"3000.5"},
      "not an object"])");
  ASSERT_TRUE(listings);
  auto entries = upcoming_guide_entries(json_list(*listings), 1000);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].title, "now");
  EXPECT_EQ(entries[1].title, "later");
  EXPECT_EQ(entries[1].start, 2000);
  EXPECT_EQ(entries[1].stop, 3000);
}

TEST(Guide, ShortEpgDecodesSortsAndDropsTheEnded) {
  // The real clock is used, since `short_epg` compares against the current time. Offsets of at
  // least a minute keep the outcome independent of how long the test takes.
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  auto at = [now](int64_t offset) { return std::to_string(now + offset); };
  fake::Provider provider;
  std::string asked;
  const std::string body = R"({"epg_listings":[
      {"title":")" + b64("Second") + R"(","description":")" + b64("Later on") + R"(","start_timestamp":")" +
                           at(3600) + R"(","stop_timestamp":")" + at(7200) + R"("},
      {"title":"Gone","start_timestamp":")" + at(-7200) + R"(","stop_timestamp":")" + at(-3600) + R"("},
      {"title":")" + b64("First") + R"(","description":"not base64!","start_timestamp":)" + at(-60) +
                           R"(,"stop_timestamp":)" + at(3600) + R"(},
      {"title":"Also second","start_timestamp":")" + at(3600) + R"(","stop_timestamp":")" + at(7000) + R"("}]})";
  provider.set_action_handler("get_short_epg", [&](const httplib::Request& q, httplib::Response& r) {
    // Records the stream id and listing limit the client sent, so the test can check them
    // ("1001/8").
    asked = q.get_param_value("stream_id") + "/" + q.get_param_value("limit");
    r.set_content(body, "application/json");
  });
  auto entries = client_of(provider).short_epg(1001);
  ASSERT_TRUE(entries) << entries.error();
  EXPECT_EQ(asked, "1001/8");
  // The ended "Gone" entry is dropped. "First" (start -60) sorts before the two entries starting
  // at +3600, which keep their order in the answer.
  ASSERT_EQ(entries.value().size(), 3u);
  EXPECT_EQ(entries.value()[0].title, "First");
  // A description that isn't base64 is kept exactly as sent.
  EXPECT_EQ(entries.value()[0].description, "not base64!");
  EXPECT_EQ(entries.value()[1].title, "Second");
  EXPECT_EQ(entries.value()[1].description, "Later on");
  EXPECT_EQ(entries.value()[2].title, "Also second");
}

TEST(Guide, AnswersWithoutListingsAreEmptyNotErrors) {
  // Any body that parses as JSON but has no usable "epg_listings" list gives an empty success.
  // Only text that isn't JSON fails.
  for (const char* body : {"{}", "[]", "[{\"epg_listings\":[]}]", "\"epg\"", "null", R"({"epg_listings":null})",
                           R"({"epg_listings":"x"})"}) {
    fake::Provider provider;
    provider.set_action_body("get_short_epg", body);
    auto entries = client_of(provider).short_epg(5);
    ASSERT_TRUE(entries) << body << ": " << entries.error();
    EXPECT_TRUE(entries.value().empty()) << body;
  }
  fake::Provider provider;
  provider.set_action_body("get_short_epg", "not json");
  EXPECT_FALSE(client_of(provider).short_epg(5));
}
