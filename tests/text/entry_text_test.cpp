#include "text/entry_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "text/utf8_text.hpp"

namespace {

const std::string kEllipsis = "\xE2\x80\xA6";

// `count` copies of `piece`.
std::string repeated(const std::string& piece, size_t count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (size_t i = 0; i < count; ++i) out += piece;
  return out;
}

}  // namespace

TEST(EntryText, KeepsRealTextsAndCutsHugeOnesAtACharacterOnce) {
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
  };
  // Two-, three- and four-byte characters whose last one straddles the bound.
  const std::string cyrillic = repeated("\xD0\x96", kLongestEntryText);        // Ж
  const std::string emoji = repeated("\xF0\x9F\x8E\xAC", kLongestEntryText);   // 🎬
  const Case cases[] = {
      {"empty", "", ""},
      {"ordinary", "Heat (1995)", "Heat (1995)"},
      {"exactly the bound", std::string(kLongestEntryText, 'a'), std::string(kLongestEntryText, 'a')},
      {"one byte over", std::string(kLongestEntryText + 1, 'a'), std::string(kLongestEntryText, 'a') + kEllipsis},
      {"10 MiB", repeated("The Director's Cut ", (10u << 20) / 19),
       repeated("The Director's Cut ", (10u << 20) / 19).substr(0, kLongestEntryText) + kEllipsis},
      {"two-byte characters", cyrillic, cyrillic.substr(0, kLongestEntryText) + kEllipsis},
      {"four-byte characters", emoji, emoji.substr(0, kLongestEntryText) + kEllipsis},
      {"a four-byte character across the bound", "abc" + emoji,
       ("abc" + emoji).substr(0, kLongestEntryText - 1) + kEllipsis},
  };
  for (const Case& c : cases) {
    const std::string bounded = entry_text(c.text);
    EXPECT_EQ(bounded, c.expected) << c.what;
    EXPECT_EQ(utf8_lossy(bounded), bounded) << c.what << ": still valid UTF-8";
    EXPECT_EQ(entry_text(bounded), bounded) << c.what << ": a bounded text is cut no further";
    EXPECT_EQ(entry_text(c.text), bounded) << c.what << ": the same text gives the same result";
  }
}

TEST(EntryText, DescriptionsKeepMoreAndAddressesAreOnlyMeasured) {
  const std::string plot = repeated("A long plot. ", 2000);
  EXPECT_EQ(entry_description(plot.substr(0, kLongestEntryDescription)), plot.substr(0, kLongestEntryDescription));
  EXPECT_EQ(entry_description(plot), plot.substr(0, kLongestEntryDescription) + kEllipsis);
  EXPECT_TRUE(fits_entry_address("http://tv.example/live/u/p/1.ts"));
  EXPECT_TRUE(fits_entry_address(std::string(kLongestEntryAddress, 'a')));
  EXPECT_FALSE(fits_entry_address(std::string(kLongestEntryAddress + 1, 'a')));
}
