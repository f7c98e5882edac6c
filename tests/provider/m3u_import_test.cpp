/*
 * Checks how parse_m3u turns playlist text into a Catalog of three sections, live, movies and
 * series, each holding items, a list of group names and a parallel list of per-group counts. Most
 * tests feed a small text directly, or go through import_one, which wraps one entry line and one
 * address in a minimal playlist and hands back the single resulting item through only_item. Other
 * tests check that parse_m3u_consuming builds the same catalogue while emptying its input. The
 * last test covers parse_xtream_link, which pulls the server, username and password out of a panel
 * link.
 */
#include "provider/m3u_import.hpp"

#include "support/m3u_sample.hpp"
#include "text/entry_text.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// Records a test failure unless exactly one item was imported across all three sections, then
// returns it from whichever section holds it, looking at live, then movies, then series.
const Item& only_item(const Catalog& catalog) {
  const size_t total = catalog.live.items.size() + catalog.movies.items.size() + catalog.series.items.size();
  EXPECT_EQ(total, 1u);
  if (!catalog.live.items.empty()) return catalog.live.items.front();
  if (!catalog.movies.items.empty()) return catalog.movies.items.front();
  return catalog.series.items.front();
}

const Item& import_one(const std::string& extinf, const std::string& address) {
  // The catalogue is static so that the returned reference outlives this call; each call
  // overwrites it, so a reference is only good until the next import_one.
  static Catalog catalog;
  catalog = parse_m3u("#EXTM3U\n" + extinf + "\n" + address + "\n");
  return only_item(catalog);
}

int64_t unix_seconds_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Turns a Kind into a word so that EXPECT_STREQ prints readable kinds when a case fails; "?"
// covers a value outside the three cases.
const char* kind_name(Kind kind) {
  switch (kind) {
    case Kind::Live: return "live";
    case Kind::Movie: return "movie";
    case Kind::Series: return "series";
  }
  return "?";
}

}  // namespace

TEST(ParseM3u, ReadsTheCommonExtendedForm) {
  // Taken before parsing so that fetched_at can be checked to fall between this reading and a
  // second one taken after it.
  const int64_t before = unix_seconds_now();
  const Catalog catalog = parse_m3u(
      "#EXTM3U url-tvg=\"http://guide\"\n"
      "#EXTINF:-1 tvg-id=\"one\" tvg-name=\"One HD\" tvg-logo=\"http://img/one.png\" group-title=\"News\",One\n"
      "http://host/live/u/p/1.ts\n"
      "#EXTINF:-1 tvg-logo=\"http://img/m.jpg\" group-title=\"Films\",The Film (2019)\n"
      "http://host/movie/u/p/2.mkv\n");
  // The /movie/ path piece sends the second entry to movies, while the first, with a .ts ending,
  // stays live, so each of these two sections gets one item.
  ASSERT_EQ(catalog.live.items.size(), 1u);
  ASSERT_EQ(catalog.movies.items.size(), 1u);
  EXPECT_TRUE(catalog.series.items.empty());

  const Item& live = catalog.live.items[0];
  EXPECT_EQ(live.key, "http://host/live/u/p/1.ts");
  EXPECT_EQ(live.url, live.key);
  EXPECT_EQ(live.kind, Kind::Live);
  // The name is the text after the comma, not tvg-name, and the key and url are both the address
  // as written.
  EXPECT_EQ(live.name, "One");
  EXPECT_EQ(live.logo, "http://img/one.png");
  EXPECT_EQ(live.group, "News");
  // Numbers count from 1 within each kind, which is why the movie is also number 1.
  EXPECT_EQ(live.number, 1u);
  EXPECT_FALSE(live.stream_id.has_value());
  EXPECT_FALSE(live.series_id.has_value());
  // search_key is the name in lower case, punctuation kept, as the movie's "the film (2019)"
  // shows.
  EXPECT_EQ(live.search_key, "one");

  const Item& movie = catalog.movies.items[0];
  EXPECT_EQ(movie.name, "The Film (2019)");
  EXPECT_EQ(movie.year, "2019");
  EXPECT_EQ(movie.number, 1u);
  EXPECT_EQ(movie.search_key, "the film (2019)");

  // groups lists each group once, in order of first use, and counts holds the number of items of
  // that group at the same index.
  EXPECT_EQ(catalog.live.groups, std::vector<std::string>{"News"});
  EXPECT_EQ(catalog.live.counts, std::vector<uint64_t>{1});
  // Stamped while it was read, however long that took on a busy machine.
  EXPECT_GE(catalog.fetched_at, before);
  EXPECT_LE(catalog.fetched_at, unix_seconds_now());
}

TEST(ParseM3u, ByteOrderMarksAndCarriageReturnsChangeNothing) {
  const std::string plain =
      "#EXTM3U\n#EXTINF:-1 group-title=\"A\",First\nhttp://h/1\n#EXTINF:-1,Second\nhttp://h/2.mp4\n";
  // Two byte order marks in a row, with every line feed turned into a carriage return and a line
  // feed, must still parse like the plain text.
  std::string marked = "\xEF\xBB\xBF\xEF\xBB\xBF";
  for (char c : plain) {
    if (c == '\n') marked += "\r\n";
    else marked += c;
  }
  const Catalog a = parse_m3u(plain);
  const Catalog b = parse_m3u(marked);
  ASSERT_EQ(a.live.items.size(), 1u);
  ASSERT_EQ(b.live.items.size(), 1u);
  // The second address ends in .mp4, which makes it a movie in both texts.
  ASSERT_EQ(b.movies.items.size(), 1u);
  EXPECT_EQ(b.live.items[0].name, a.live.items[0].name);
  EXPECT_EQ(b.live.items[0].key, "http://h/1");
  EXPECT_EQ(b.movies.items[0].key, a.movies.items[0].key);
  EXPECT_EQ(b.live.groups, a.live.groups);
}

TEST(ParseM3u, NameFallsBackToTvgNameThenToTheAddress) {
  // With nothing after the comma, the name comes from tvg-name; a title with text is trimmed and
  // wins over tvg-name.
  EXPECT_EQ(import_one("#EXTINF:-1 tvg-name=\"From Tvg\",", "http://h/x.ts").name, "From Tvg");
  EXPECT_EQ(import_one("#EXTINF:-1 tvg-name=\"From Tvg\",  Title  ", "http://h/x.ts").name, "Title");

  // With neither, the name is the last path piece without its extension, with underscores and
  // hyphens turned into spaces: "Some_Movie-2019.mkv" gives "Some Movie 2019", and the year rule
  // then finds 2019 in that name.
  const Item& derived = import_one("#EXTINF:-1,", "http://h/films/Some_Movie-2019.mkv");
  EXPECT_EQ(derived.name, "Some Movie 2019");
  EXPECT_EQ(derived.year, "2019");

  // Query and fragment are cut first, then trailing slashes, then only the last extension:
  // "Clip.Name.mp4" keeps its inner dot, ".mp4" leaves an empty name, and an address of only a
  // scheme and slashes is named by what precedes them.
  const std::pair<const char*, const char*> addresses[] = {
      {"http://h/dir/Clip.Name.mp4?token=a/b", "Clip.Name"},
      {"http://h/dir/channel/", "channel"},
      {"http://h/dir/.mp4", ""},
      {"http://h/dir/under_score#frag/x", "under score"},
      {"http://h/MixedCase", "MixedCase"},
      {"http://", "http:"},
      {"x:///", "x:"},
  };
  for (const auto& [address, name] : addresses) EXPECT_EQ(import_one("#EXTINF:-1,", address).name, name) << address;
}

TEST(ParseM3u, AnAddressWithoutPathPiecesIsUntitled) {
  // The path ends at the first "?" or "#", which may come before the scheme separator.
  for (const char* address : {"?a://b", "//?://", "/#://x"}) {
    // No #EXTM3U header is needed, so each address alone makes an entry; these give "Untitled",
    // whereas the ".mp4" case above gives an empty name.
    const Catalog catalog = parse_m3u(std::string(address) + "\n");
    EXPECT_EQ(only_item(catalog).name, "Untitled") << address;
  }
}

TEST(ParseM3u, CommasInsideQuotesDoNotSplitTheTitle) {
  // Only the first comma outside double quotes ends the attributes; commas inside quoted values
  // stay in the values, and later commas stay in the title.
  const Item& item =
      import_one("#EXTINF:-1 group-title=\"News, Sports\" tvg-logo=\"http://l/a,b.png\",Title, with comma",
                 "http://h/1");
  EXPECT_EQ(item.group, "News, Sports");
  EXPECT_EQ(item.logo, "http://l/a,b.png");
  EXPECT_EQ(item.name, "Title, with comma");
}

// A broken or hostile line: millions of quoted values before its title comma. Every character is read a
// bounded number of times; a scan that went on to the distant comma after each value would take hours
// here, not the fraction of a second a line of this size needs.
TEST(ParseM3u, ATitleCommaFarBehindManyQuotedValuesIsReadInOnePass) {
  // Each value adds 14 characters, so the line runs to about 42 million characters; reserving
  // space up front keeps building the text from dominating the run.
  constexpr size_t kValues = 3'000'000;
  std::string text = "#EXTM3U\n#EXTINF:-1 group-title=\"G\"";
  text.reserve(kValues * 16 + 64);
  for (size_t i = 0; i < kValues; ++i) text += " x-key=\"value\"";
  text += ",Far Title\nhttp://h/far\n";
  const Catalog catalog = parse_m3u(text);
  const Item& item = only_item(catalog);
  EXPECT_EQ(item.name, "Far Title");
  EXPECT_EQ(item.group, "G");
}

TEST(ParseM3u, AttributeRules) {
  // Keys compare without case; the later of "tvg-logo" and "logo" wins; values are trimmed.
  const Item& item = import_one(
      "#EXTINF:-1 GROUP-TITLE=\" Grp \" tvg-logo=\"first\" LOGO=\"second\" =\"no key\",T", "http://h/1");
  EXPECT_EQ(item.group, "Grp");
  EXPECT_EQ(item.logo, "second");

  // An unterminated value stops the reading; what was found before it stays.
  const Item& open = import_one("#EXTINF:-1 group-title=\"G\" tvg-logo=\"http://l", "http://h/2");
  EXPECT_EQ(open.group, "G");
  EXPECT_EQ(open.logo, "");
  // With the reading stopped, no title comma is found, so the name comes from the last path piece
  // of the address.
  EXPECT_EQ(open.name, "2");

  // "#EXTINF" needs no colon; the exact case is required.
  EXPECT_EQ(import_one("#EXTINF group-title=\"G\",Name", "http://h/3").name, "Name");
  // The lower-case line is not taken as an entry header, so the address stands alone and is named
  // "4" from its path.
  EXPECT_EQ(import_one("#extinf:-1,Lower", "http://h/4").name, "4");
}

TEST(ParseM3u, ExtgrpFillsOnlyAnEmptyGroup) {
  // #EXTGRP applies to the entry waiting for its address. Its value is trimmed and used for the
  // first entry, ignored for the second, which already has a group, and ignored when no entry is
  // waiting.
  const Catalog catalog = parse_m3u(
      "#EXTINF:-1,A\n#EXTGRP: Sports \nhttp://h/1\n"
      "#EXTINF:-1 group-title=\"News\",B\n#EXTGRP:Sports\nhttp://h/2\n"
      "#EXTGRP:Orphan\nhttp://h/3\n"
      "#EXTINF:-1,D\n#EXTVLCOPT:http-user-agent=x\nhttp://h/4\n");
  ASSERT_EQ(catalog.live.items.size(), 4u);
  EXPECT_EQ(catalog.live.items[0].group, "Sports");
  EXPECT_EQ(catalog.live.items[1].group, "News");
  // An entry with no group from either source lands in "Uncategorized".
  EXPECT_EQ(catalog.live.items[2].group, "Uncategorized");
  EXPECT_EQ(catalog.live.items[3].name, "D");  // option lines keep the pending entry
  EXPECT_EQ(catalog.live.groups, (std::vector<std::string>{"Sports", "News", "Uncategorized"}));
  // Uncategorized holds both the orphan address and the entry kept across the #EXTVLCOPT line,
  // hence a count of 2, listed after the groups used before it.
  EXPECT_EQ(catalog.live.counts, (std::vector<uint64_t>{1, 1, 2}));
}

TEST(ParseM3u, DuplicatesKeepTheFirstOccurrence) {
  // Keys compare with case, so "STREAM" is a new entry, while the repeated "Stream" is dropped
  // together with its group B.
  const Catalog catalog = parse_m3u(
      "#EXTINF:-1 group-title=\"A\",First\nhttp://h/Stream\n"
      "#EXTINF:-1 group-title=\"B\",Again\nhttp://h/Stream\n"
      "#EXTINF:-1,Upper\nhttp://h/STREAM\n");
  ASSERT_EQ(catalog.live.items.size(), 2u);
  EXPECT_EQ(catalog.live.items[0].name, "First");
  EXPECT_EQ(catalog.live.items[0].group, "A");
  EXPECT_EQ(catalog.live.items[1].name, "Upper");
  // The dropped duplicate takes no number, so the next kept item is 2.
  EXPECT_EQ(catalog.live.items[1].number, 2u);
  EXPECT_EQ(catalog.live.groups, (std::vector<std::string>{"A", "Uncategorized"}));
}

TEST(ParseM3u, PendingEntryIsReplacedOrDropped) {
  // A second #EXTINF before any address replaces the first, group included. A line that is not an
  // address drops the waiting entry, so the next address is imported bare. An #EXTINF at the end
  // with no address is lost.
  const Catalog catalog = parse_m3u(
      "#EXTINF:-1 group-title=\"G1\",One\n#EXTINF:-1,Two\nhttp://h/a\n"
      "#EXTINF:-1,Lost\nnot-an-address\nhttp://h/b\n"
      "http://h/c\n"
      "#EXTINF:-1,Trailing\n");
  ASSERT_EQ(catalog.live.items.size(), 3u);
  EXPECT_EQ(catalog.live.items[0].name, "Two");
  EXPECT_EQ(catalog.live.items[0].group, "Uncategorized");
  // Bare addresses take their name from the last path piece.
  EXPECT_EQ(catalog.live.items[1].name, "b");
  EXPECT_EQ(catalog.live.items[2].name, "c");
  EXPECT_EQ(catalog.live.items[2].group, "Uncategorized");
}

TEST(ParseM3u, KindFromAddressAndGroup) {
  struct Case {
    const char* group;
    const char* address;
    Kind kind;
  };
  // A path piece "movie" or "series", in any case and followed by a slash, decides the kind before
  // the group does; with both in "/Series/x/MOVIE/" the result is a movie. Otherwise a video
  // extension, read before any query or fragment, makes a movie, or a series when the group names
  // series in any case or accent. A .ts or .m3u8 ending, a last piece "movie" and a "moviestream"
  // piece all stay live.
  const Case cases[] = {
      {"TV Séries", "http://h/x.mp4", Kind::Series},
      {"TV SÉRIES", "http://h/x.mp4", Kind::Series},
      {"Series A-Z", "http://h/x.MKV", Kind::Series},
      {"Telenovela serie", "http://h/x.avi", Kind::Series},
      {"Films", "http://h/x.mp4", Kind::Movie},
      {"", "http://h/x.m4v", Kind::Movie},
      {"Series", "http://h/x.mp4?token=1", Kind::Series},
      {"Films", "http://h/x.wmv#t=10", Kind::Movie},
      {"Films", "http://h/x.mov.ts", Kind::Live},
      {"Series", "http://h/x.m3u8", Kind::Live},
      {"News", "http://h/MOVIE/u/p/1.ts", Kind::Movie},
      {"Series", "http://h/movie/u/p/1.mp4", Kind::Movie},
      {"Films", "http://h/series/u/p/1.mkv", Kind::Series},
      {"Films", "http://h/series/u/p/1", Kind::Series},
      {"Films", "http://h/Series/x/MOVIE/1.ts", Kind::Movie},
      {"Films", "http://h/a/series/", Kind::Series},
      {"Films", "http://h/a/movie", Kind::Live},
      {"Films", "http://h/moviestream/1", Kind::Live},
      {"Films", "http://h/?file=x.mp4", Kind::Live},
  };
  for (const Case& c : cases) {
    const Item& item =
        import_one(std::string("#EXTINF:-1 group-title=\"") + c.group + "\",Name", c.address);
    EXPECT_STREQ(kind_name(item.kind), kind_name(c.kind)) << c.group << " " << c.address;
  }
}

TEST(ParseM3u, YearRule) {
  // A year is a run of exactly four digits not joined to a letter, digit or hyphen, in a range
  // that takes 1920 and 2100 but not 1850 or 2101. The first such run wins, so "Film 1999 (2005)"
  // gives 1999, while "Film 1850 1990" passes over 1850 to give 1990.
  const std::pair<const char*, const char*> cases[] = {
      {"Film 1999 (2005)", "1999"}, {"Film 12345", ""},        {"Film 1850", ""},
      {"Film (2024)", "2024"},      {"Film-2024", ""},         {"Film [2101]", ""},
      {"2020", "2020"},             {"Film [1920]", "1920"},   {"Film 2100)", "2100"},
      {"Film 20245 2010", "2010"},  {"Film 2024x", ""},        {"Film 1850 1990", "1990"},
  };
  for (const auto& [name, year] : cases)
    EXPECT_EQ(import_one(std::string("#EXTINF:-1,") + name, "http://h/1").year, year) << name;
}

TEST(ParseM3u, NumbersCountPerKind) {
  // Addresses without a video extension or a kind path piece are live, so l1, l2 and l3 are
  // numbered 1 to 3 among themselves, whatever falls between them.
  const Catalog catalog = parse_m3u(
      "http://h/l1\nhttp://h/m1.mp4\nhttp://h/l2\nhttp://h/series/s1\nhttp://h/m2.mkv\nhttp://h/l3\n");
  ASSERT_EQ(catalog.live.items.size(), 3u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(catalog.live.items[i].number, i + 1);
  ASSERT_EQ(catalog.movies.items.size(), 2u);
  EXPECT_EQ(catalog.movies.items[1].number, 2u);
  ASSERT_EQ(catalog.series.items.size(), 1u);
  EXPECT_EQ(catalog.series.items[0].number, 1u);
}

// Whichever kind has the most entries, interleaved with the others, every section keeps the file's order.
TEST(ParseM3u, SectionsKeepTheFileOrderWhicheverKindIsLargest) {
  // Seven entries of the kind under test. Unless that kind is live, a live entry follows entries
  // 0, 3 and 6. An entry of a third kind follows entries 1 and 4. The largest section is thus
  // interleaved with the others.
  const std::string live = "http://h/live/", movie = "http://h/movie/", series = "http://h/series/";
  for (const std::string& most : {live, movie, series}) {
    std::string text = "#EXTM3U\n";
    std::vector<std::string> expected_most, expected_live;
    for (int i = 0; i < 7; ++i) {
      const std::string address = most + "m" + std::to_string(i) + (most == movie ? ".mkv" : "");
      text += address + "\n";
      expected_most.push_back(address);
      if (i % 3 == 0 && most != live) {
        text += live + "l" + std::to_string(i) + "\n";
        expected_live.push_back(live + "l" + std::to_string(i));
      }
      if (i % 3 == 1) text += (most == series ? movie + "x" + std::to_string(i) + ".mkv" : series + "x" + std::to_string(i)) + "\n";
    }
    const Catalog catalog = parse_m3u(text);
    // The section that should hold the seven entries of the kind under test.
    const Section& largest = most == live ? catalog.live : most == movie ? catalog.movies : catalog.series;
    std::vector<std::string> keys;
    for (const Item& item : largest.items) keys.emplace_back(item.key);
    EXPECT_EQ(keys, expected_most) << most;
    keys.clear();
    if (most != live)
      for (const Item& item : catalog.live.items) keys.emplace_back(item.key);
    EXPECT_EQ(keys, expected_live) << most;
    for (size_t i = 0; i < largest.items.size(); ++i) EXPECT_EQ(largest.items[i].number, i + 1) << most;
  }
}

// A playlist large enough that its text is given back while it is read, with addresses and groups that
// come again far behind their first occurrence: the same catalogue as from a text that stays.
TEST(ParseM3u, AConsumedTextGivesTheSameCatalogue) {
  // Sixty thousand generated entries. The text must run past six million bytes for the second find
  // to land on an entry. Each copied slice starts at an entry line and ends at the last line end
  // within 40000 bytes of its start, so only whole lines are repeated.
  std::string text = make_m3u_sample(60000);
  // Entries from the first megabytes again, where the text is given back by the time they come.
  for (size_t from : {text.find('\n') + 1, text.find("#EXTINF", 6'000'000)})
    text += text.substr(from, text.rfind('\n', from + 40000) + 1 - from);
  // One entry whose address and group appear nowhere before, placed after a blank line at the very
  // end.
  text += "\n#EXTINF:-1 group-title=\"Late group\",Late\nhttp://h/late.ts\n";
  const Catalog kept = parse_m3u(text);
  std::string consumed_text = text;
  // parse_m3u_consuming takes the string by reference and is expected to leave it empty.
  const Catalog consumed = parse_m3u_consuming(consumed_text);
  EXPECT_TRUE(consumed_text.empty());
  EXPECT_EQ(consumed.live, kept.live);
  EXPECT_EQ(consumed.movies, kept.movies);
  EXPECT_EQ(consumed.series, kept.series);
  // The 60000 generated entries plus the late one; the copied slices add no items.
  EXPECT_EQ(consumed.live.items.size() + consumed.movies.items.size() + consumed.series.items.size(), 60001u)
      << "entries that come again are imported once";
}

TEST(ParseM3u, HugeTextsAreCutWhereTheyEnterAndHugeAddressesLeftOut) {
  // The 10 MiB name and 1 MiB group are longer than entry_text keeps. long_address is
  // kLongestEntryAddress plus 21 characters long, and it serves both as the first entry's logo and
  // as the second entry's address.
  const std::string name(10u << 20, 'n'), group(1u << 20, 'g');
  const std::string long_address = "http://tv.example/" + std::string(kLongestEntryAddress, 'a') + ".ts";
  const std::string playlist = "#EXTM3U\n#EXTINF:-1 tvg-logo=\"" + long_address + "\" group-title=\"" + group +
                               "\"," + name + "\nhttp://tv.example/1.ts\n#EXTINF:-1,Too long an address\n" +
                               long_address + "\n#EXTINF:-1 group-title=\"" + group +
                               "\",Next (2001)\nhttp://tv.example/2.ts\n";
  const Catalog catalog = parse_m3u(playlist);
  ASSERT_EQ(catalog.live.items.size(), 2u) << "an address longer than any real one is left out, not cut";
  const Item& huge = catalog.live.items[0];
  EXPECT_EQ(huge.key, "http://tv.example/1.ts");
  EXPECT_EQ(huge.url, "http://tv.example/1.ts");
  EXPECT_EQ(huge.name, entry_text(name));
  EXPECT_EQ(huge.search_key, entry_text(name));
  EXPECT_EQ(huge.group, entry_text(group));
  // The over-long logo is dropped, leaving the item with no logo.
  EXPECT_EQ(huge.logo, "");
  EXPECT_EQ(catalog.live.items[1].name, "Next (2001)");
  EXPECT_EQ(catalog.live.items[1].year, "2001");
  // The entry with the over-long address takes no number, so Next is 2.
  EXPECT_EQ(catalog.live.items[1].number, 2u);
  // Both kept entries carry the same huge group, and cutting it the same way both times puts them
  // in one group with a count of 2.
  EXPECT_EQ(catalog.live.groups, std::vector<std::string>{entry_text(group)});
  EXPECT_EQ(catalog.live.counts, std::vector<uint64_t>{2});

  std::string consumed = playlist;
  EXPECT_EQ(parse_m3u_consuming(consumed).live, catalog.live) << "the same playlist read twice gives the same items";
}

TEST(ParseM3u, UnicodeWhiteSpaceIsTrimmed) {
  // A no-break space and an ideographic space around the line, the title and the group.
  const Catalog catalog = parse_m3u(
      "\xC2\xA0#EXTINF:-1 group-title=\"\xE3\x80\x80G\xE2\x80\x83\",\xE2\x80\xA8Title\xC2\x85\n"
      "\t http://h/1\xE2\x80\x89 \n");
  const Item& item = only_item(catalog);
  // Space before "#EXTINF" and before the address is removed, so the line is still read as an
  // entry header and the key is the bare address.
  EXPECT_EQ(item.name, "Title");
  EXPECT_EQ(item.group, "G");
  EXPECT_EQ(item.key, "http://h/1");
}

TEST(ParseM3u, NothingUsableGivesEmptySections) {
  // Empty text, a lone byte order mark, a header alone, an entry whose address is a relative path,
  // and blank lines all give no items and no groups.
  for (const char* text : {"", "\xEF\xBB\xBF", "#EXTM3U\n", "#EXTINF:-1,A\nrelative/path.ts\n", "\n\r\n  \n"}) {
    const Catalog catalog = parse_m3u(text);
    EXPECT_TRUE(catalog.live.items.empty() && catalog.movies.items.empty() && catalog.series.items.empty())
        << text;
    EXPECT_TRUE(catalog.live.groups.empty());
  }
}

// A link is accepted only when its path ends exactly in get.php or player_api.php and its query
// names both username and password; the server is everything before that last path piece, with
// surrounding space trimmed.
TEST(ParseXtreamLink, AcceptsAndRefuses) {
  struct Case {
    const char* link;
    std::optional<XtreamSource> result;
  };
  // Values are not percent-decoded, a later username replaces an earlier one, an empty password
  // counts, and text after the first "=" is the value. A trailing "&", an empty pair or a key
  // without "=" refuses the whole link.
  const Case cases[] = {
      {"http://host:8080/get.php?username=u&password=p&type=m3u_plus&output=ts",
       XtreamSource{"http://host:8080", "u", "p"}},
      {"  https://h/sub/player_api.php?password=p&username=u \n", XtreamSource{"https://h/sub", "u", "p"}},
      {"http://h/get.php?username=a%40b&password=&username=c", XtreamSource{"http://h", "c", ""}},
      {"http://h/get.php?username=u&password=p=q", XtreamSource{"http://h", "u", "p=q"}},
      {"http://h/get.php?username=a%20b&password=p", XtreamSource{"http://h", "a%20b", "p"}},
      {"http://h/GET.PHP?username=u&password=p", std::nullopt},
      {"http://h/get.php?username=u&password=p&", std::nullopt},
      {"http://h/get.php?username=u&&password=p", std::nullopt},
      {"http://h/get.php?username=u&flag&password=p", std::nullopt},
      {"http://h/get.php?username=u&type=m3u", std::nullopt},
      {"http://h/get.php?", std::nullopt},
      {"http://h/get.php", std::nullopt},
      {"http://h/playlist.m3u?username=u&password=p", std::nullopt},
      {"http://h/get.php/x?username=u&password=p", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto result = parse_xtream_link(c.link);
    ASSERT_EQ(result.has_value(), c.result.has_value()) << c.link;
    if (!result) continue;
    EXPECT_EQ(result->server, c.result->server) << c.link;
    EXPECT_EQ(result->username, c.result->username) << c.link;
    EXPECT_EQ(result->password, c.result->password) << c.link;
  }
}
