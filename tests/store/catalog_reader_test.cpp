/*
 * Holds CatalogReader, a reader of catalogue text that fills search keys as it reads, to the
 * strict path of Catalog::from_json followed by fill_search_keys. It is fed written catalogues of
 * several sizes, locally edited variants, cut and byte-damaged texts, and the written form in its
 * own padded buffer, and must reach the same accept or refuse decision and the same catalogue.
 * Further tests check that equal texts are shared between items and that oversized texts are
 * bounded by the entry_text and entry_description rules. A single reader is reused across the
 * cases of a test, so nothing left from one read may change the next.
 */
#include "store/catalog_reader.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "store/catalog_json.hpp"
#include "text/entry_text.hpp"

namespace {

// What the strict reader makes of the text, with the search keys the cache reader adds.
Result<Catalog> strictly(const std::string& text) {
  Result<Catalog> catalog = Catalog::from_json(text);
  if (catalog) catalog.value().fill_search_keys();
  return catalog;
}

void expect_same_reading(CatalogReader& reader, const std::string& text, const std::string& label) {
  // Reads a copy because read takes the text as mutable; the last check requires the copy to come
  // back unchanged. When only one side fails, the message shows the error of whichever side
  // refused.
  std::string copy = text;
  const Result<Catalog> read = reader.read(copy);
  const Result<Catalog> strict = strictly(text);
  ASSERT_EQ(read.ok(), strict.ok()) << label << ": " << (read.ok() ? strict.error() : read.error());
  if (read.ok()) {
    EXPECT_EQ(read.value(), strict.value()) << label;
  }
  EXPECT_EQ(copy, text) << label << ": the text is given back unchanged";
}

// Reads the written form as the cache loader does: from memory of its own with the padding behind it.
std::optional<Catalog> read_written_form(CatalogReader& reader, const std::string& text) {
  // The buffer is zero-filled and catalog_text_padding() bytes longer than the text; the span
  // covers only the text, while capacity tells the reader how far past it the memory goes.
  const size_t capacity = text.size() + catalog_text_padding();
  std::unique_ptr<char[]> bytes(new char[capacity]());
  std::memcpy(bytes.get(), text.data(), text.size());
  return reader.read_written_form(std::span<char>(bytes.get(), text.size()), capacity);
}

// Makes item i with texts that contain structure-like sequences inside strings: odd groups hold a
// tab and ]},"movies":, and plots hold },{"key":". A reader that scans for structure must treat
// them as content. Odd live and movie items use the key as their url, series items have no url,
// item 0 has the top stream id and item 1 the top number.
Item item_of(Kind kind, size_t i) {
  Item item;
  item.kind = kind;
  const std::string id = std::to_string(i);
  item.key = (kind == Kind::Live ? "live:" : kind == Kind::Movie ? "movie:" : "series:") + id;
  item.name = "\xC3\x89t\xC3\xA9 \"" + id + "\" \\ \xCE\xA3\xCE\x9F\xCE\xA3";
  item.logo = i % 3 ? "http://logos.example/" + id + ".png" : "";
  item.group = "Group " + std::to_string(i % 7) + (i % 2 ? "\t]},\"movies\":" : "");
  item.url = kind == Kind::Series ? SharedText() : i % 2 ? item.key : SharedText("http://h/" + id + ".ts");
  if (kind == Kind::Series) item.series_id = i;
  else item.stream_id = i == 0 ? UINT64_MAX : i;
  item.rating = kind == Kind::Live ? "" : "7.5";
  item.year = kind == Kind::Live ? "" : "1999";
  item.plot = kind == Kind::Live ? "" : std::string(120, 'p') + " },{\"key\":\" " + id;
  item.number = static_cast<uint32_t>(i == 1 ? UINT32_MAX : i);
  return item;
}

// Fills each section with per_section items of its kind, declares Declared and Group 3 as groups,
// and sets a negative fetched_at.
Catalog catalog_of(size_t per_section) {
  Catalog catalog;
  for (auto [section, kind] : {std::pair{&catalog.live, Kind::Live}, std::pair{&catalog.movies, Kind::Movie},
                               std::pair{&catalog.series, Kind::Series}}) {
    std::vector<Item> items;
    for (size_t i = 0; i < per_section; ++i) items.push_back(item_of(kind, i));
    *section = Section::build(std::move(items), {"Declared", "Group 3"});
  }
  catalog.fetched_at = -1700000000;
  return catalog;
}

}  // namespace

TEST(CatalogReader, ReadsWrittenCataloguesBackWithTheirSearchKeys) {
  CatalogReader reader;  // one reader for every case, as a loader keeps it
  for (size_t per_section : {0u, 1u, 3u, 9000u}) {  // the largest spans several parsing runs
    Catalog catalog = catalog_of(per_section);
    std::string text = catalog.to_json();
    const Result<Catalog> read = reader.read(text);
    ASSERT_TRUE(read.ok()) << per_section << ": " << read.error();
    catalog.fill_search_keys();
    EXPECT_EQ(read.value(), catalog) << per_section;
    if (per_section > 1) {
      // From two items on, live item 1's url equals its key, and the reader must point both at the
      // same storage.
      EXPECT_EQ(read.value().live.items[1].url.data(), read.value().live.items[1].key.data())
          << "an address that is the key is kept once";
      EXPECT_EQ(read.value().live.items[0].search_key, "\xC3\xA9t\xC3\xA9 \"0\" \\ \xCF\x83\xCE\xBF\xCF\x82");
    }
  }
}

TEST(CatalogReader, AgreesWithTheStrictReaderOnOtherForms) {
  const std::string written = catalog_of(2).to_json();
  // Replaces the first occurrence of from in the written text and fails the test if it is absent,
  // so each case is one local edit of a text known to be good.
  const auto with = [&](std::string_view from, std::string_view to) {
    std::string text = written;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  // The cases cover layout, key order, kind forms, foreign keys, escapes, number edge cases,
  // top-level and section variations and trailing text; some are accepted and some refused, and
  // CatalogReader must decide each as from_json does.
  const std::pair<const char*, std::string> cases[] = {
      {"white space", with(R"({"live":{"items":[)", " {\n \"live\" : { \"items\" : [ ")},
      {"white space at the end", written + " \n"},
      {"keys of an item in another order", with(R"({"key":"live:0","kind":"Live",)", R"({"kind":"Live","key":"live:0",)")},
      {"kind as an object", with(R"("kind":"Movie")", R"("kind":{"Movie":null})")},
      {"unknown kind", with(R"("kind":"Movie")", R"("kind":"Film")")},
      {"foreign key in an item", with(R"("number":0})", R"("number":0,"extra":[{"key":"x"}]})")},
      {"repeated key", with(R"("number":0})", R"("number":0,"number":0})")},
      {"item as an array", with(R"({"key":"live:0","kind":"Live",)", R"(["live:0","Live","n"],{"key":"x","kind":"Live",)")},
      {"escaped key", with(R"("name":)", R"("na\u006de":)")},
      {"escaped text", with(R"("logo":"")", R"("logo":"\u00e9\n\/")")},
      {"invalid escape", with(R"("logo":"")", R"("logo":"\q")")},
      {"raw control character", with(R"("logo":"")", "\"logo\":\"\x01\"")},
      {"number -0", with(R"("number":0})", R"("number":-0})")},
      {"number 0.0", with(R"("number":0})", R"("number":0.0})")},
      {"number beyond 32 bits", with(R"("number":0})", R"("number":4294967296})")},
      {"stream id beyond 64 bits", with(R"("stream_id":18446744073709551615)", R"("stream_id":18446744073709551616)")},
      {"fetched_at -0", with(R"("fetched_at":-1700000000)", R"("fetched_at":-0)")},
      {"fetched_at leading zero", with(R"("fetched_at":-1700000000)", R"("fetched_at":01)")},
      {"no fetched_at", with(R"(,"fetched_at":-1700000000)", "")},
      {"foreign key at the top", with(R"({"live":)", R"({"x":1,"live":)")},
      {"section as an array", with(R"("live":{"items":[)", R"("live":[[],[],[]],"y":{"items":[)")},
      {"counts not numbers", with(R"("counts":[)", R"("counts":["1",)")},
      {"counts before groups", [] {
         std::string text = catalog_of(0).to_json();
         return text.replace(text.find("\"groups\":[],\"counts\":[]"), 24, "\"counts\":[],\"groups\":[]");
       }()},
      {"trailing text", written + "{}"},
      {"trailing bracket", written + "}"},
      {"two documents", written + written},
      {"item list closed early", with(R"(},{"key":"live:1")", R"(}],{"key":"live:1")")},
      {"nothing", ""},
  };
  CatalogReader reader;
  for (const auto& [label, text] : cases) expect_same_reading(reader, text, label);
}

TEST(CatalogReader, DamagedTextsFailAsTheStrictReaderFails) {
  const std::string written = catalog_of(2).to_json();
  CatalogReader reader;
  // Every prefix of the written text, from empty to one byte short, must get the same decision as
  // from_json.
  for (size_t length = 0; length < written.size(); ++length)
    expect_same_reading(reader, written.substr(0, length), "cut at " + std::to_string(length));
  // Then each byte in turn is overwritten by each of six structural or digit characters, so each
  // byte position is checked six times.
  for (size_t at = 0; at < written.size(); ++at) {
    for (char replacement : {'"', ',', '}', ']', '\\', '0'}) {
      std::string text = written;
      text[at] = replacement;
      expect_same_reading(reader, text, "byte " + std::to_string(at) + " as " + replacement);
    }
  }
}

TEST(CatalogReader, TheWrittenFormAloneCanBeReadWhileItsMemoryIsGivenBack) {
  CatalogReader reader;
  Catalog catalog = catalog_of(9000);  // several megabytes: whole pages go back while it is read
  const std::string text = catalog.to_json();
  const std::optional<Catalog> read = read_written_form(reader, text);
  ASSERT_TRUE(read);
  catalog.fill_search_keys();
  EXPECT_EQ(*read, catalog);

  // A leading space moves the text off the exact written layout, and read_written_form refuses it
  // even though read accepts surrounding white space.
  EXPECT_FALSE(read_written_form(reader, " " + catalog_of(2).to_json()));
}

namespace {

// The bytes from the first to the end of the last of the catalogue's texts, and the bytes its distinct
// texts need (each with its size record and closing NUL, aligned): the first is no more than the second
// when no text was placed that no item holds. A small catalogue's texts lie in one block.
std::pair<size_t, size_t> text_bytes_spanned_and_held(const Catalog& catalog) {
  const char* first = nullptr;
  const char* last_end = nullptr;
  std::set<const char*> distinct;
  size_t held = 0;
  for (const Section* section : {&catalog.live, &catalog.movies, &catalog.series})
    for (const Item& item : section->items)
      for (const SharedText* text : {&item.key, &item.name, &item.logo, &item.group, &item.url, &item.rating,
                                     &item.year, &item.plot, &item.search_key}) {
        // Empty texts and texts already seen at the same address are skipped, so shared storage is
        // counted once.
        if (text->empty() || !distinct.insert(text->data()).second) continue;
        // Per text: an 8-byte size record, the bytes and a NUL, rounded up to a multiple of 4; a
        // 5-byte text gives (8+5+1+3)/4*4 = 16.
        held += (sizeof(uint64_t) + text->size() + 1 + 3) / 4 * 4;
        if (!first || text->data() < first) first = text->data();
        // last_end is one past the NUL of the text that ends highest.
        if (!last_end || text->end() + 1 > last_end) last_end = text->end() + 1;
      }
  return {static_cast<size_t>(last_end - first), held};
}

}  // namespace

TEST(CatalogReader, SharesTextsAsTheImportDoes) {
  // As an M3U import makes them: the address is the key, and the items of a group share its text.
  Catalog catalog;
  std::vector<Item> items;
  for (size_t i = 0; i < 40; ++i) {
    Item item;
    item.kind = Kind::Live;
    item.key = "http://provider.example/live/user/pass/" + std::to_string(i) + ".ts";
    item.url = item.key;
    item.name = "Channel " + std::to_string(i);
    item.group = i % 2 ? "UK | News" : "UK | Sport";
    items.push_back(std::move(item));
  }
  catalog.live = Section::build(std::move(items), {});
  std::string text = catalog.to_json();
  CatalogReader reader;
  const std::optional<Catalog> read = read_written_form(reader, text);
  ASSERT_TRUE(read);
  const std::vector<Item>& got = read->live.items;
  // Items 0 and 2 are both in UK | Sport, so their group texts must share one address.
  EXPECT_EQ(got[0].group.data(), got[2].group.data()) << "one text per group";
  EXPECT_EQ(got[5].url.data(), got[5].key.data());
  // If spanned exceeds held, the reader's storage holds text that no item refers to, such as a
  // second copy of a shared text.
  const auto [spanned, held] = text_bytes_spanned_and_held(*read);
  EXPECT_LE(spanned, held) << "no text is placed that no item holds";
}

TEST(CatalogReader, HugeTextsOfAnOlderFileAreBoundedAsWhereTheyEnter) {
  Catalog catalog = catalog_of(2);
  Item& huge = catalog.movies.items[0];
  // The movie's name is 10 MiB, its group and plot 1 MiB each, and its logo one byte past
  // kLongestEntryAddress; Section::build is run again so the huge group becomes one of the
  // section's groups.
  const std::string name(10u << 20, 'n'), group(1u << 20, 'g'), plot(1u << 20, 'p');
  huge.name = name;
  huge.group = group;
  huge.plot = plot;
  huge.logo = std::string(kLongestEntryAddress + 1, 'l');
  catalog.movies = Section::build(std::move(catalog.movies.items), {});
  const std::string written = catalog.to_json();
  // The written form, and the same text in another layout, which the strict reader reads.
  for (const std::string& text : {written, written + " "}) {
    CatalogReader reader;
    std::string copy = text;
    const Result<Catalog> read = reader.read(copy);
    ASSERT_TRUE(read.ok()) << read.error();
    const Section& movies = read.value().movies;
    const Item& item = movies.items[0];
    EXPECT_EQ(item.key, "movie:0") << "the identity stays";
    // Each oversized text comes back as entry_text or entry_description would bound it, and the
    // search key is built from the bounded name, not the original.
    EXPECT_EQ(item.name, entry_text(name));
    EXPECT_EQ(item.search_key, entry_text(name)) << "made from the bounded name";
    EXPECT_EQ(item.group, entry_text(group));
    EXPECT_EQ(item.plot, entry_description(plot));
    // The over-long logo is emptied rather than cut.
    EXPECT_EQ(item.logo, "");
    // The section's group list holds the bounded group, so the item still names a group the
    // section has.
    EXPECT_EQ(movies.groups.front(), item.group) << "the group is still one of the section's";
    // The second movie, left untouched, keeps its name.
    EXPECT_EQ(movies.items[1].name, catalog.movies.items[1].name);
  }
}
