#include "text/percent_encoding.hpp"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* in;
  const char* out;
};

}  // namespace

TEST(PercentEncode, KeepsOnlyUnreservedBytes) {
  for (Case c : {Case{"a b", "a%20b"}, {"&", "%26"}, {"\xC3\xA9", "%C3%A9"}, {"AZaz09-._~", "AZaz09-._~"}, {"", ""},
                 {"p%?#/", "p%25%3F%23%2F"}}) {
    EXPECT_EQ(percent_encode(c.in), c.out) << c.in;
  }
}

TEST(PercentEncode, PathBreakersOnly) {
  for (Case c : {Case{"us er/\xC3\xA9&+", "us er/\xC3\xA9&+"}, {"p%?#", "p%25%3F%23"}, {"\x01\x1F\x7F", "%01%1F%7F"},
                 {"", ""}}) {
    EXPECT_EQ(percent_encode_path_breakers(c.in), c.out) << c.in;
  }
}
