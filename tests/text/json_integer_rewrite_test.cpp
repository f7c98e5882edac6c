#include "text/json_integer_rewrite.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AddFractionToIntegers, OnlyTheChosenIntegersOutsideStringsChange) {
  struct Case {
    std::string text;
    std::string big_only;
    std::string with_minus_zero;
  };
  const Case cases[] = {
      {"[18446744073709551615,18446744073709551616]", "[18446744073709551615,18446744073709551616.0]",
       "[18446744073709551615,18446744073709551616.0]"},
      {"[-9223372036854775808,-9223372036854775809]", "[-9223372036854775808,-9223372036854775809.0]",
       "[-9223372036854775808,-9223372036854775809.0]"},
      {"{\"a\":-0,\"b\":0}", "{\"a\":-0,\"b\":0}", "{\"a\":-0.0,\"b\":0}"},
      {R"({"99999999999999999999":"x \"99999999999999999999\" -0"})",
       R"({"99999999999999999999":"x \"99999999999999999999\" -0"})",
       R"({"99999999999999999999":"x \"99999999999999999999\" -0"})"},
      {"[1e99999999999999999999,99999999999999999999.5,true,null]", "[1e99999999999999999999,99999999999999999999.5,true,null]",
       "[1e99999999999999999999,99999999999999999999.5,true,null]"},
      {"[99999999999999999999x", "[99999999999999999999.0x", "[99999999999999999999.0x"},
  };
  for (const Case& c : cases) {
    std::string out;
    bool changed = add_fraction_to_integers(c.text, out, IntegerRewrite::BeyondSixtyFourBits);
    EXPECT_EQ(out, c.big_only) << c.text;
    EXPECT_EQ(changed, out != c.text) << c.text;
    changed = add_fraction_to_integers(c.text, out, IntegerRewrite::BeyondSixtyFourBitsAndMinusZero);
    EXPECT_EQ(out, c.with_minus_zero) << c.text;
    EXPECT_EQ(changed, out != c.text) << c.text;
  }
}

}  // namespace
