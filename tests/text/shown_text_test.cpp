#include "text/shown_text.hpp"

#include <gtest/gtest.h>

#include <string>

TEST(CutText, KeepsShortTextsAndCutsLongOnesAtACharacter) {
  const std::string ellipsis = "\xE2\x80\xA6";
  struct Case {
    std::string text;
    size_t longest;
    std::string shown;
  };
  const Case cases[] = {
      {"", 0, ""},
      {"Expired", 7, "Expired"},
      {"Expired", 3, "Exp" + ellipsis},
      {"\xD0\x96\xD0\x96", 3, "\xD0\x96" + ellipsis},  // the cut falls inside the second character
      {"\xD0\x96\xD0\x96", 1, ellipsis},
  };
  for (const Case& c : cases) EXPECT_EQ(cut_text(c.text, c.longest), c.shown) << c.text << " " << c.longest;
  EXPECT_EQ(quoted_text(std::string(1 << 20, 's')), std::string(kLongestQuotedText, 's') + ellipsis);
  EXPECT_EQ(shown_name(std::string(1 << 20, 'n')), std::string(kLongestShownName, 'n') + ellipsis);
}
