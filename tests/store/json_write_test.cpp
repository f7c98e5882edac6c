/*
 * Checks the low-level JSON writers: float formatting, string escaping and the indented layout of
 * nested containers. Each case appends into an empty string and compares the exact text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "store/json_write.hpp"

// Integral floats keep a .0 up to 1e15 and switch to exponent form from 1e16. Values below 1e-5
// also use exponent form, minus zero keeps its sign, and infinity and NaN become null because JSON
// has no number for them.
TEST(JsonWrite, FloatFormat) {
  const std::pair<double, const char*> cases[] = {
      {100.0, "100.0"},   {1.0, "1.0"},         {0.5, "0.5"},      {1.25, "1.25"},   {80.5, "80.5"},
      {0.00001, "0.00001"}, {1e15, "1000000000000000.0"}, {1e16, "1e+16"}, {1.5e20, "1.5e+20"},
      {2.5e20, "2.5e+20"}, {1e-6, "1e-6"},     {1.5e-7, "1.5e-7"}, {0.0, "0.0"},     {-0.0, "-0.0"},
      {-2.5, "-2.5"},     {0.1, "0.1"},         {123456.789, "123456.789"}, {1.7976931348623157e308, "1.7976931348623157e+308"},
      {5e-324, "5e-324"}, {std::numeric_limits<double>::infinity(), "null"}, {std::nan(""), "null"}};
  for (const auto& [value, expected] : cases) {
    std::string out;
    append_json_float(out, value);
    EXPECT_EQ(out, expected) << expected;
  }
}

TEST(JsonWrite, StringEscapes) {
  const std::pair<std::string, const char*> cases[] = {
      {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
      {"a\tb\nc\rd\be\ff", "\"a\\tb\\nc\\rd\\be\\ff\""},
      {std::string("\x1f\x01") + std::string(1, '\0'), "\"\\u001f\\u0001\\u0000\""},
      {"/\x7f\xC3\xA9\xE2\x80\xA8", "\"/\x7f\xC3\xA9\xE2\x80\xA8\""},
  };
  for (const auto& [text, expected] : cases) {
    std::string out;
    append_json_string(out, text);
    EXPECT_EQ(out, expected);
  }
}

// Empty containers stay on one line as []. Otherwise each member gets its own line, two spaces
// deeper than its container, with a space after each colon and no newline at the end.
TEST(JsonWrite, IndentedLayout) {
  std::string out;
  IndentedWriter writer(out);
  writer.begin_object();
  writer.key("empty");
  writer.begin_array();
  writer.end_array();
  writer.key("list");
  writer.begin_array();
  writer.begin_object();
  writer.key("a");
  writer.int64(-1);
  writer.end_object();
  writer.uint(2);
  writer.end_array();
  writer.key("flag");
  writer.boolean(true);
  writer.end_object();
  EXPECT_EQ(out, "{\n  \"empty\": [],\n  \"list\": [\n    {\n      \"a\": -1\n    },\n    2\n  ],\n  \"flag\": true\n}");
}
