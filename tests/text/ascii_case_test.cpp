#include "text/ascii_case.hpp"

#include <gtest/gtest.h>

TEST(AsciiCase, FoldsOnlyAsciiLetters) {
  EXPECT_EQ(ascii_lowercase("HTTP://Example.COM/@[`{"), "http://example.com/@[`{");
  EXPECT_EQ(ascii_lowercase("\xC3\x89T\xC3\x89"), "\xC3\x89t\xC3\x89");  // "ÉTÉ": the UTF-8 bytes stay
}

TEST(AsciiCase, Comparisons) {
  struct Case {
    const char* a;
    const char* b;
    bool equal, starts, ends;
  };
  for (Case c : {Case{"Content-Length", "content-length", true, true, true}, {"NaN", "nan", true, true, true},
                 {"ALPHA", "alpha", true, true, true}, {"\xC3\x89", "\xC3\xA9", false, false, false},
                 {"RTMPS://h", "rtmp", false, true, false}, {"clip.TS", ".ts", false, false, true},
                 {"ts", ".ts", false, false, false}, {"", "", true, true, true}, {"@", "`", false, false, false}}) {
    EXPECT_EQ(equals_ascii_nocase(c.a, c.b), c.equal) << c.a << " " << c.b;
    EXPECT_EQ(starts_with_ascii_nocase(c.a, c.b), c.starts) << c.a << " " << c.b;
    EXPECT_EQ(ends_with_ascii_nocase(c.a, c.b), c.ends) << c.a << " " << c.b;
  }
}
