/*
 * Pins the library's JSON text form. Store::to_json() must write an exact indented layout,
 * Store::from_json() must accept or refuse listed inputs, and the two must round-trip.
 * kDefaultText is the text of a default store, and full_store() sets every field, many of them at
 * a limit, so one round trip covers each kind of record. ReadingRules is a table of inputs, each
 * with whether it should parse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "store/library_json.hpp"
#include "store/model.hpp"

namespace {

// The field order here is the write order. volume and sub_scale show the .0 kept on integral
// floats, and the text ends at the brace with no newline.
const char* const kDefaultText = R"({
  "playlists": [],
  "active": null,
  "favorites": [],
  "recent": [],
  "settings": {
    "player": "Auto",
    "custom_player": "",
    "auto_refresh": true,
    "volume": 100.0,
    "sub_lang": "",
    "subs_off": false,
    "audio_lang": "",
    "sub_scale": 1.0,
    "live_ts_only": false
  },
  "next_id": 0,
  "device_secret": "",
  "device": null,
  "remote_applied_at": 0
})";

// The name holds a quote, a newline and multi-byte text to exercise escaping, and the plot holds a
// tab. number is the largest 32-bit unsigned value.
Item sample_item() {
  Item item;
  item.key = "movie:42";
  item.kind = Kind::Movie;
  item.name = "Caf\xC3\xA9 \"Noir\"\n";
  item.logo = "http://img.example/42.jpg";
  item.group = "Drama";
  item.url = "http://host:8080/movie/u/p/42.mkv";
  item.stream_id = 42;
  item.rating = "7.5";
  item.year = "1999";
  item.plot = "Tab\there";
  item.number = 4294967295u;
  return item;
}

// Covers each source type and an account with and without expiry. It also sets negative added_at
// and at values, series_id 0, which must stay distinct from null, next_id at the unsigned 64-bit
// maximum and remote_applied_at at the signed 64-bit minimum.
Store full_store() {
  Store store;
  store.playlists.push_back({1, "Provider", XtreamSource{"http://p.example:8080", "user", "pa\"ss"}, 1700000000,
                             Account{"Active", 1800000000, "2", "0"}});
  store.playlists.push_back({2, "Link", M3uUrlSource{"http://l.example/list.m3u"}, -5, Account{"", {}, "", ""}});
  store.playlists.push_back({7, "File", M3uFileSource{"/home/u/tv.m3u"}, 0, std::nullopt});
  store.active = 7;
  store.favorites.push_back({1, sample_item(), 1700000001, ""});
  Item series;
  series.key = "series:9";
  series.kind = Kind::Series;
  series.name = "\xCE\xA3";
  series.series_id = 0;
  store.recent.push_back({2, series, -1, "S1 \xC2\xB7 E2"});
  store.settings = {PlayerChoice::Custom, "/usr/bin/player", false, 80.5, "en", true, "de", 1.25, true};
  store.next_id = 18446744073709551615ull;
  store.device_secret = "secret";
  store.device = Device{"ABC-123", "0042"};
  store.remote_applied_at = std::numeric_limits<int64_t>::min();
  return store;
}

}  // namespace

// The default text must be exactly what a default store writes, and it must read back to a default
// store.
TEST(LibraryJson, DefaultStoreText) {
  EXPECT_EQ(Store().to_json(), kDefaultText);
  auto read = Store::from_json(kDefaultText);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value(), Store());
}

// Comparing the rewritten text as well catches a field that parses back equal but would be written
// differently.
TEST(LibraryJson, RoundTripOfEveryRecord) {
  Store store = full_store();
  auto read = Store::from_json(store.to_json());
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value(), store);
  EXPECT_EQ(read.value().to_json(), store.to_json());
}

// search_key is never written. Searching for its value too rules out the value appearing under
// another key.
TEST(LibraryJson, SearchKeyNeverWritten) {
  Store store = full_store();
  store.favorites[0].item.search_key = "unique-search-key";
  EXPECT_EQ(store.to_json().find("search_key"), std::string::npos);
  EXPECT_EQ(store.to_json().find("unique-search-key"), std::string::npos);
}

// Shows null written for an absent account, expiry and ids, and each source written with its type
// key first. An untouched item is written as kind Live with number 0, and each level of nesting
// adds two spaces.
TEST(LibraryJson, IndentedLayoutOfNestedRecords) {
  Store store;
  store.playlists.push_back({3, "TV", M3uFileSource{"/tv.m3u"}, 10, std::nullopt});
  Item item;
  item.key = "k";
  item.name = "N";
  store.favorites.push_back({3, item, 11, ""});
  store.playlists.push_back({4, "P", XtreamSource{"s", "u", "p"}, 0, Account{"Active", std::nullopt, "1", "0"}});
  const char* expected = R"({
  "playlists": [
    {
      "id": 3,
      "name": "TV",
      "source": {
        "type": "M3uFile",
        "path": "/tv.m3u"
      },
      "added_at": 10,
      "account": null
    },
    {
      "id": 4,
      "name": "P",
      "source": {
        "type": "Xtream",
        "server": "s",
        "username": "u",
        "password": "p"
      },
      "added_at": 0,
      "account": {
        "status": "Active",
        "expires": null,
        "max_connections": "1",
        "active_connections": "0"
      }
    }
  ],
  "active": null,
  "favorites": [
    {
      "playlist": 3,
      "item": {
        "key": "k",
        "kind": "Live",
        "name": "N",
        "logo": "",
        "group": "",
        "url": "",
        "stream_id": null,
        "series_id": null,
        "rating": "",
        "year": "",
        "plot": "",
        "number": 0
      },
      "at": 11,
      "subtitle": ""
    }
  ],
  "recent": [],
  "settings": {
    "player": "Auto",
    "custom_player": "",
    "auto_refresh": true,
    "volume": 100.0,
    "sub_lang": "",
    "subs_off": false,
    "audio_lang": "",
    "sub_scale": 1.0,
    "live_ts_only": false
  },
  "next_id": 0,
  "device_secret": "",
  "device": null,
  "remote_applied_at": 0
})";
  EXPECT_EQ(store.to_json(), expected);
}

// An infinite volume and a NaN scale are written as their defaults, 100.0 and 1.0, so the whole
// text equals the default text and reads back.
TEST(LibraryJson, NonFiniteSettingsWrittenAsDefaults) {
  Store store;
  store.settings.volume = std::numeric_limits<double>::infinity();
  store.settings.sub_scale = std::nan("");
  EXPECT_EQ(store.to_json(), kDefaultText);
  EXPECT_TRUE(Store::from_json(store.to_json()).ok());
}

namespace {

struct ReadCase {
  const char* label;
  const char* text;
  bool readable;
};

}  // namespace

// The table pins these rules. The text is one object, or an empty array, with only whitespace
// after it, and the JSON, UTF-8 and escapes are strict. Null is allowed only for optional fields.
// Ids are integers within their exact range, and -0 is refused for integer fields but accepted for
// volume. Known keys must not repeat, while unknown keys may repeat but must still be well formed.
// Records may also come as arrays in field order, and variant names are case-sensitive.
TEST(LibraryJson, ReadingRules) {
  const ReadCase cases[] = {
      {"empty object", "{}", true},
      {"empty array form", "[]", true},
      {"trailing line break", "{}\n", true},
      {"trailing whitespace", " {} \t\r\n", true},
      {"second value", "{}{}", false},
      {"comment after", "{}//", false},
      {"byte-order mark", "\xEF\xBB\xBF{}", false},
      {"not an object", "3", false},
      {"empty text", "", false},
      {"missing comma", R"({"next_id": 1 "active": 2})", false},
      {"unknown escape", R"({"device_secret": "\q"})", false},
      {"raw control character", "{\"device_secret\": \"a\x01\"}", false},
      {"bad literal", R"({"active": nul})", false},
      {"invalid UTF-8", "{\"device_secret\": \"\xFF\"}", false},
      {"unpaired surrogate", R"({"device_secret": "\ud800"})", false},
      {"paired surrogates", R"({"device_secret": "\ud83d\ude00"})", true},
      {"settings null", R"({"settings": null})", false},
      {"playlists null", R"({"playlists": null})", false},
      {"favorites null", R"({"favorites": null})", false},
      {"active null", R"({"active": null})", true},
      {"device null", R"({"device": null})", true},
      {"secret null", R"({"device_secret": null})", false},
      {"volume as string", R"({"settings": {"volume": "80"}})", false},
      {"volume integer", R"({"settings": {"volume": 80}})", true},
      {"volume huge integer", R"({"settings": {"volume": 100000000000000000000000}})", true},
      {"volume out of float range", R"({"settings": {"volume": 1e400}})", false},
      {"volume minus zero", R"({"settings": {"volume": -0}})", true},
      {"player lower case", R"({"settings": {"player": "vlc"}})", false},
      {"player object form", R"({"settings": {"player": {"Vlc": null}}})", true},
      {"player object form with value", R"({"settings": {"player": {"Vlc": 1}}})", false},
      {"player object form two keys", R"({"settings": {"player": {"Vlc": null, "Mpv": null}}})", false},
      {"player number", R"({"settings": {"player": 1}})", false},
      {"settings repeated key", R"({"settings": {"volume": 1, "volume": 1}})", false},
      {"store repeated key", R"({"next_id": 1, "next_id": 1})", false},
      {"unknown key repeated", R"({"x": 1, "x": 2})", true},
      {"Volume is unknown", R"({"settings": {"Volume": "loud"}})", true},
      {"next_id 5.0", R"({"next_id": 5.0})", false},
      {"next_id 1e3", R"({"next_id": 1e3})", false},
      {"next_id -1", R"({"next_id": -1})", false},
      {"next_id -0", R"({"next_id": -0})", false},
      {"next_id max", R"({"next_id": 18446744073709551615})", true},
      {"next_id beyond 64 bits", R"({"next_id": 18446744073709551616})", false},
      {"next_id as string", R"({"next_id": "1"})", false},
      {"remote_applied_at -1", R"({"remote_applied_at": -1})", true},
      {"remote_applied_at min", R"({"remote_applied_at": -9223372036854775808})", true},
      {"remote_applied_at too large", R"({"remote_applied_at": 9223372036854775808})", false},
      {"remote_applied_at -0", R"({"remote_applied_at": -0})", false},
      {"settings array form", R"({"settings": ["Vlc", "", false, 50]})", true},
      {"settings array too long", R"({"settings": ["Auto", "", true, 1, "", false, "", 1, false, 1]})", false},
      {"playlist without source", R"({"playlists": [{"id": 1, "name": "a"}]})", false},
      {"playlist minimal", R"({"playlists": [{"id": 1, "name": "a", "source": {"type": "M3uUrl", "url": "u"}}]})", true},
      {"playlist array form", R"({"playlists": [[1, "a", ["M3uFile", "/p"]]]})", true},
      {"playlist array form short", R"({"playlists": [[1, "a"]]})", false},
      {"source type anywhere", R"({"playlists": [{"id": 1, "name": "a", "source": {"url": "u", "type": "M3uUrl"}}]})", true},
      {"source type lower case", R"({"playlists": [{"id": 1, "name": "a", "source": {"url": "u", "type": "m3uurl"}}]})", false},
      {"source type twice", R"({"playlists": [{"id": 1, "name": "a", "source": {"type": "M3uUrl", "type": "M3uUrl", "url": "u"}}]})", false},
      {"source without type", R"({"playlists": [{"id": 1, "name": "a", "source": {"url": "u"}}]})", false},
      {"xtream without password", R"({"playlists": [{"id": 1, "name": "a", "source": {"type": "Xtream", "server": "s", "username": "u"}}]})", false},
      {"m3u url with path", R"({"playlists": [{"id": 1, "name": "a", "source": {"type": "M3uUrl", "url": "u", "path": 5, "path": 6}}]})", true},
      {"variant key twice", R"({"playlists": [{"id": 1, "name": "a", "source": {"type": "M3uUrl", "url": "u", "url": "u"}}]})", false},
      {"variant key null", R"({"playlists": [{"id": 1, "name": "a", "source": {"type": "M3uUrl", "url": null}}]})", false},
      {"account connections as number", R"({"playlists": [{"id": 1, "name": "a", "source": ["M3uUrl", "u"], "account": {"status": "", "max_connections": 1, "active_connections": "0"}}]})", false},
      {"account without expires", R"({"playlists": [{"id": 1, "name": "a", "source": ["M3uUrl", "u"], "account": {"status": "", "max_connections": "1", "active_connections": "0"}}]})", true},
      {"account array of three", R"({"playlists": [{"id": 1, "name": "a", "source": ["M3uUrl", "u"], "account": ["", null, "1"]}]})", false},
      {"account array of four", R"({"playlists": [{"id": 1, "name": "a", "source": ["M3uUrl", "u"], "account": ["", null, "1", "0"]}]})", true},
      {"saved item lacks name", R"({"favorites": [{"playlist": 1, "item": {"key": "k", "kind": "Live"}, "at": 1}]})", false},
      {"saved without subtitle", R"({"favorites": [{"playlist": 1, "item": {"key": "k", "kind": "Live", "name": "n"}, "at": 1}]})", true},
      {"saved without at", R"({"favorites": [{"playlist": 1, "item": {"key": "k", "kind": "Live", "name": "n"}}]})", false},
      {"device missing pin", R"({"device": {"code": "c"}})", false},
      {"device with extra key", R"({"device": {"code": "c", "pin": "p", "x": [1]}})", true},
      {"unknown key with malformed value", R"({"x": [1,,2]})", false},
  };
  // Each input is parsed on its own, and when parsing fails, the error text follows the label.
  for (const ReadCase& c : cases) {
    auto read = Store::from_json(c.text);
    EXPECT_EQ(read.ok(), c.readable) << c.label << (read.ok() ? "" : ": " + read.error());
  }
}

// Keys in any order, an unknown top-level key and a stray path in an M3uUrl source are all
// accepted, and the path is not written back. Missing added_at, account and subtitle default to 0,
// none and empty. An item may also be given as an array of key, kind and name.
TEST(LibraryJson, ValuesReadAndDefaults) {
  auto read = Store::from_json(R"({"settings": {"volume": 80}, "active": 3, "x": {"search_key": 1},
      "playlists": [{"name": "a", "id": 1, "source": {"url": "u", "type": "M3uUrl", "path": "dropped"}}],
      "favorites": [{"playlist": 1, "item": ["k", "Live", "n"], "at": 5}]})");
  ASSERT_TRUE(read.ok()) << read.error();
  const Store& store = read.value();
  EXPECT_EQ(store.settings.volume, 80.0);
  Settings expected_settings;
  expected_settings.volume = 80.0;
  EXPECT_EQ(store.settings, expected_settings);
  EXPECT_EQ(store.active, 3u);
  ASSERT_EQ(store.playlists.size(), 1u);
  EXPECT_EQ(store.playlists[0].source, Source(M3uUrlSource{"u"}));
  EXPECT_EQ(store.playlists[0].added_at, 0);
  EXPECT_FALSE(store.playlists[0].account);
  EXPECT_EQ(store.favorites[0].subtitle, "");
  EXPECT_EQ(store.to_json().find("dropped"), std::string::npos);
  EXPECT_NE(store.to_json().find("\"added_at\": 0,\n      \"account\": null"), std::string::npos);

  // An integer volume is held as a float, so 100 is written back as 100.0.
  auto hundred = Store::from_json(R"({"settings": {"volume": 100}})");
  ASSERT_TRUE(hundred.ok());
  EXPECT_NE(hundred.value().to_json().find("\"volume\": 100.0,"), std::string::npos);
}

// Unknown values are skipped even when nested 5000 arrays or 300 objects deep, -0 included. They
// must still balance: one missing bracket makes the whole text refused.
TEST(LibraryJson, UnknownValuesSkippedAtAnyDepth) {
  std::string deep = "{\"x\": " + std::string(5000, '[') + std::string(5000, ']') + ", \"next_id\": 4}";
  auto read = Store::from_json(deep);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value().next_id, 4u);
  std::string deep_objects = "{\"x\": ";
  for (int i = 0; i < 300; ++i) deep_objects += "{\"a\": ";
  deep_objects += "-0" + std::string(300, '}') + "}";
  EXPECT_TRUE(Store::from_json(deep_objects).ok());
  std::string broken = "{\"x\": " + std::string(5000, '[') + std::string(4999, ']') + "}";
  EXPECT_FALSE(Store::from_json(broken).ok());
}
