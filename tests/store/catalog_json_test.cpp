/*
 * Checks the JSON text of a catalogue as to_json writes it and Catalog::from_json reads it.
 * Exact-text tests fix the key order and escaping of the written form. A table of cases sets which
 * variations the reader accepts or refuses, and a further test shows the values that absent keys
 * take. serialize_catalog_in_pieces is held to producing, piece by piece, the same text as
 * to_json, and to stopping as soon as its taker returns false.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/catalog_json.hpp"
#include "store/model.hpp"

namespace {

// Builds one item per section carrying edge values: a name with a quote, backslash, tab, newline,
// a low control byte, a slash and non-ASCII bytes; a number at the 32-bit top and a stream id at
// the 64-bit top; a negative fetched_at; and a declared movie group, Other, that no item uses.
Catalog sample_catalog() {
  Catalog catalog;
  Item live;
  live.key = "live:1";
  live.name = "News \"24\"\\\t\n\x1f/\xC3\xA9\xE2\x80\xA8";
  live.group = "News";
  live.url = "http://h/live/u/p/1.ts";
  live.stream_id = 0;
  live.number = 4294967295u;
  Item movie;
  movie.key = "movie:2";
  movie.kind = Kind::Movie;
  movie.name = "Film";
  movie.stream_id = 18446744073709551615ull;
  movie.rating = "8.1";
  movie.year = "2001";
  movie.plot = "Plot";
  Item series;
  series.key = "series:3";
  series.kind = Kind::Series;
  series.name = "Show";
  series.series_id = 3;
  catalog.live = Section::build({live}, {});
  catalog.movies = Section::build({movie}, {"Other"});
  catalog.series = Section::build({series}, {});
  catalog.fetched_at = -12;
  return catalog;
}

}  // namespace

TEST(CatalogJson, EmptyCatalogText) {
  Catalog catalog;
  catalog.fetched_at = 1700000000;
  // An empty catalogue writes each section as an object of empty items, groups and counts, in the
  // order live, movies, series, with fetched_at last.
  const char* expected =
      R"({"live":{"items":[],"groups":[],"counts":[]},"movies":{"items":[],"groups":[],"counts":[]},)"
      R"("series":{"items":[],"groups":[],"counts":[]},"fetched_at":1700000000})";
  EXPECT_EQ(catalog.to_json(), expected);
  auto read = Catalog::from_json(expected);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value(), catalog);
}

TEST(CatalogJson, ItemTextAndRoundTrip) {
  Catalog catalog = sample_catalog();
  std::string text = catalog.to_json();
  EXPECT_NE(text.find(R"({"key":"live:1","kind":"Live","name":"News \"24\"\\\t\n\u001f/)"
                      "\xC3\xA9\xE2\x80\xA8"
                      R"(","logo":"","group":"News","url":"http://h/live/u/p/1.ts","stream_id":0,"series_id":null,)"
                      R"("rating":"","year":"","plot":"","number":4294967295})"),
            std::string::npos)
      << text;
  // A negative fetched_at is written as a plain signed integer.
  EXPECT_NE(text.find(R"("fetched_at":-12})"), std::string::npos);
  auto read = Catalog::from_json(text);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value(), catalog);

  // Search keys are not part of the text: filling them leaves to_json's output unchanged.
  Catalog with_keys = catalog;
  with_keys.fill_search_keys();
  EXPECT_EQ(with_keys.to_json(), text);
}

namespace {

// Puts one item in a live section written as an object, while movies uses the three-array form, so
// each case also reads both section forms side by side; no fetched_at is given.
std::string catalog_with_item(const std::string& item) {
  return R"({"live":{"items":[)" + item + R"(],"groups":[],"counts":[]},"movies":[[],[],[]],"series":{"items":[],"groups":[],"counts":[]}})";
}

// One table row: a label for failure messages, the input text, and whether from_json must accept
// it.
struct ReadCase {
  const char* label;
  std::string text;
  bool readable;
};

}  // namespace

TEST(CatalogJson, ReadingRules) {
  // Item rules fixed here: key, kind and name are required and key names are case-sensitive; kind
  // is a capitalised string or an object keyed by the kind; logo may not be null but stream_id
  // may; integers must be plain non-negative digits, with no -0, fraction or exponent, and must
  // fit their width, so 4294967296 is refused as a number; a repeated known key is refused even
  // with the same value, while repeated unknown keys are skipped if well formed.
  const ReadCase cases[] = {
      {"minimal item", catalog_with_item(R"({"key":"k","kind":"Live","name":"n"})"), true},
      {"item without name", catalog_with_item(R"({"key":"k","kind":"Live"})"), false},
      {"Name is not name", catalog_with_item(R"({"key":"k","kind":"Live","Name":"n"})"), false},
      {"kind lower case", catalog_with_item(R"({"key":"k","kind":"live","name":"n"})"), false},
      {"kind object form", catalog_with_item(R"({"key":"k","kind":{"Series":null},"name":"n"})"), true},
      {"logo null", catalog_with_item(R"({"key":"k","kind":"Live","name":"n","logo":null})"), false},
      {"stream_id null", catalog_with_item(R"({"key":"k","kind":"Live","name":"n","stream_id":null})"), true},
      {"stream_id as string", catalog_with_item(R"({"key":"k","kind":"Live","name":"n","stream_id":"5"})"), false},
      {"stream_id 5.0", catalog_with_item(R"({"key":"k","kind":"Live","name":"n","stream_id":5.0})"), false},
      {"stream_id 5e0", catalog_with_item(R"({"key":"k","kind":"Live","name":"n","stream_id":5e0})"), false},
      {"stream_id -0", catalog_with_item(R"({"key":"k","kind":"Live","name":"n","stream_id":-0})"), false},
      {"stream_id -1", catalog_with_item(R"({"key":"k","kind":"Live","name":"n","stream_id":-1})"), false},
      {"stream_id top", catalog_with_item(R"({"key":"k","kind":"Live","name":"n","stream_id":18446744073709551615})"), true},
      {"number top", catalog_with_item(R"({"key":"k","kind":"Live","name":"n","number":4294967295})"), true},
      {"number too large", catalog_with_item(R"({"key":"k","kind":"Live","name":"n","number":4294967296})"), false},
      {"number 7.0", catalog_with_item(R"({"key":"k","kind":"Live","name":"n","number":7.0})"), false},
      {"number -1", catalog_with_item(R"({"key":"k","kind":"Live","name":"n","number":-1})"), false},
      {"repeated key same value", catalog_with_item(R"({"key":"k","kind":"Live","name":"n","name":"n"})"), false},
      {"foreign key repeated", catalog_with_item(R"({"key":"k","kind":"Live","name":"n","x":1,"x":{}})"), true},
      {"search_key skipped", catalog_with_item(R"({"search_key":"zz","key":"k","kind":"Live","name":"n"})"), true},
      {"foreign key malformed", catalog_with_item(R"({"key":"k","kind":"Live","name":"n","x":[1 2]})"), false},
      {"keys in other order", catalog_with_item(R"({"number":1,"name":"n","kind":"Live","key":"k"})"), true},
      {"item array of three", catalog_with_item(R"(["k","Live","n"])"), true},
      {"item array of two", catalog_with_item(R"(["k","Live"])"), false},
      {"item array of thirteen", catalog_with_item(R"(["k","Live","n","","","",null,null,"","","",0,1])"), false},
      {"item as string", catalog_with_item(R"("k")"), false},
      {"catalog array of five", R"([[[],[],[]],[[],[],[]],[[],[],[]],0,1])", false},
      {"catalog array of four", R"([[[],[],[]],[[],[],[]],[[],[],[]],7])", true},
      {"catalog without fetched_at", R"({"live":[[],[],[]],"movies":[[],[],[]],"series":[[],[],[]]})", true},
      {"catalog without series", R"({"live":[[],[],[]],"movies":[[],[],[]]})", false},
      {"section without counts", R"({"live":{"items":[],"groups":[]},"movies":[[],[],[]],"series":[[],[],[]]})", false},
      {"mismatched groups and counts", R"({"live":{"items":[],"groups":["a","b","c"],"counts":[1,2]},"movies":[[],[],[]],"series":[[],[],[]]})", true},
      {"counts negative", R"({"live":{"items":[],"groups":[],"counts":[-1]},"movies":[[],[],[]],"series":[[],[],[]]})", false},
      {"truncated", R"({"live":{"items":[],"groups":[],"counts":[]},"movies":)", false},
  };
  // Catalogue rules in the table: an object needs live, movies and series but not fetched_at, a
  // section object needs counts, counts must be non-negative yet may differ in length from groups,
  // and the array form needs four values. Each failing row reports its label and the reader's
  // message.
  for (const ReadCase& c : cases) {
    auto read = Catalog::from_json(c.text);
    EXPECT_EQ(read.ok(), c.readable) << c.label << (read.ok() ? "" : ": " + read.error());
  }
}

TEST(CatalogJson, DefaultsOfAbsentKeys) {
  // A Movie item is accepted inside the live section; the kind is kept as read.
  auto read = Catalog::from_json(catalog_with_item(R"(["k","Movie","n"])"));
  ASSERT_TRUE(read.ok()) << read.error();
  const Item& item = read.value().live.items.at(0);
  Item expected;
  expected.key = "k";
  expected.kind = Kind::Movie;
  expected.name = "n";
  // Apart from key, kind and name the item equals a default Item, so every absent field takes
  // Item's default, and a missing fetched_at reads as 0.
  EXPECT_EQ(item, expected);
  EXPECT_EQ(read.value().fetched_at, 0);
  auto with_search_key = Catalog::from_json(catalog_with_item(R"({"search_key":"zz","key":"k","kind":"Live","name":"N"})"));
  ASSERT_TRUE(with_search_key.ok());
  // A search_key in the text is discarded and stays empty until fill_search_keys runs.
  EXPECT_EQ(with_search_key.value().live.items[0].search_key, "");
}

TEST(CatalogJson, TextInPiecesJoinsToTheWholeText) {
  const Catalog catalog = sample_catalog();
  // Piece sizes of one byte, 200 bytes and 1 MiB; there is more than one piece exactly when the
  // piece size is below the text's length.
  for (size_t piece_bytes : {size_t{1}, size_t{200}, size_t{1} << 20}) {
    std::vector<std::string> pieces;
    EXPECT_TRUE(serialize_catalog_in_pieces(catalog, piece_bytes, [&](std::string_view piece) {
      pieces.emplace_back(piece);
      return true;
    }));
    std::string joined;
    for (const std::string& piece : pieces) joined += piece;
    EXPECT_EQ(joined, catalog.to_json()) << piece_bytes;
    EXPECT_EQ(pieces.size() > 1, piece_bytes < joined.size()) << piece_bytes;
  }
}

// A taker that wants no more text (a write being stopped) ends the making at once: no further piece is
// made, in the same section or a later one, and what was taken is the start of the whole text.
TEST(CatalogJson, TextInPiecesStopsWhenTheTakerWantsNoMore) {
  const Catalog catalog = sample_catalog();  // one item in each section: one piece each at one byte
  const std::string whole = catalog.to_json();
  for (size_t stop_at : {size_t{1}, size_t{2}, size_t{3}}) {
    size_t taken = 0;
    std::string joined;
    const bool finished = serialize_catalog_in_pieces(catalog, 1, [&](std::string_view piece) {
      joined += piece;
      // The taker returns false on the stop_at-th piece, so taken equals stop_at only if no piece
      // follows the refusal.
      return ++taken < stop_at;
    });
    EXPECT_FALSE(finished) << stop_at;
    EXPECT_EQ(taken, stop_at);
    EXPECT_TRUE(whole.starts_with(joined)) << stop_at;
  }
}
