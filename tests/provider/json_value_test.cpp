/*
 * Tests the JSON reader. parse_json builds a JsonValue tree whose objects keep members sorted by
 * key bytes, with the last repeat of a key winning. Numbers keep an unsigned, negative or float
 * kind. The helpers json_text, json_int, json_values and json_list read fields leniently and give
 * empty results on a type mismatch. JsonDocument walks a list's entries and must match what
 * json_list reads.
 */
#include "provider/json_value.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// On a parse failure this fails the current test but still returns an empty value, so the caller's
// checks go on running.
JsonValue parsed(const std::string& text) {
  std::optional<JsonValue> value = parse_json(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value ? *value : JsonValue();
}

TEST(JsonValue, ObjectMembersAreOrderedByKeyBytesAndTheLastRepeatWins) {
  // Sorting is by bytes, so "10" comes before "9". The repeated "a" leaves one member holding 5.
  JsonValue v = parsed(R"({"b":1,"a":2,"10":3,"9":4,"a":5})");
  std::vector<std::string> keys;
  for (const auto& m : *v.as_object()) keys.push_back(m.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"10", "9", "a", "b"}));
  EXPECT_EQ(*v.find("a")->as_unsigned(), 5u);
}

TEST(JsonValue, NumbersKeepTheirKind) {
  // The largest uint64 stays Unsigned, 7.0 stays Float though it is whole, and 0 counts as
  // Unsigned.
  JsonValue v = parsed(R"({"u":18446744073709551615,"n":-3,"f":7.0,"z":0})");
  EXPECT_EQ(v.find("u")->type(), JsonValue::Type::Unsigned);
  EXPECT_EQ(v.find("n")->type(), JsonValue::Type::Negative);
  EXPECT_EQ(v.find("f")->type(), JsonValue::Type::Float);
  EXPECT_EQ(v.find("z")->type(), JsonValue::Type::Unsigned);
}

TEST(JsonValue, ParseRules) {
  struct Case {
    std::string text;
    bool ok;
  };
  std::string deep128 = std::string(128, '[') + std::string(128, ']');
  std::string deep129 = std::string(129, '[') + std::string(129, ']');
  // Only whitespace may follow the value, and bytes that are not valid UTF-8 fail inside a string.
  // Nesting up to 128 levels parses; 129 levels fails.
  std::vector<Case> cases = {
      {"{}", true},          {"{} \n\r\n\t ", true}, {"{} a", false}, {"[1] 2", false}, {"", false},
      {"\"\xff\"", false},   {deep128, true},        {deep129, false}, {"nul", false},  {"  [1,2] ", true},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_json(c.text).has_value(), c.ok) << c.text.substr(0, 20);
}

TEST(JsonText, TableOfValues) {
  JsonValue v = parsed(R"({"i":7,"neg":-12,"f":7.0,"g":7.5,"s":"  word \u00a0","t":true,"n":null,"a":[1],"o":{},
                           "big":1e16,"small":0.000001})");
  struct Case {
    const char* key;
    const char* text;
  };
  // Strings are trimmed, including the no-break space. Floats keep ".0" when whole and switch to
  // exponent form when very large or small. Booleans, null, lists, objects, missing keys and a
  // non-object all give "".
  for (Case c : {Case{"i", "7"}, {"neg", "-12"}, {"f", "7.0"}, {"g", "7.5"}, {"s", "word"}, {"t", ""}, {"n", ""},
                 {"a", ""}, {"o", ""}, {"missing", ""}, {"big", "1e+16"}, {"small", "1e-6"}}) {
    EXPECT_EQ(json_text(v, c.key), c.text) << c.key;
  }
  EXPECT_EQ(json_text(parsed("[1]"), "0"), "");
}

TEST(JsonInt, TableOfValues) {
  JsonValue v = parsed(R"({"s":"42","sp":" 1.5 ","f":42.9,"nf":-3.7,"letters":"abc","tail":"12x","empty":"",
                           "max":18446744073709551615,"e":"1e3","nan":"NaN","inf":"-Infinity","plus":"+7",
                           "dot":"5.","lead":".5","t":true,"n":null,"huge":1e300,"neg":-9})");
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  struct Case {
    const char* key;
    std::optional<int64_t> value;
  };
  // Strings parse after trimming, with a leading "+", exponents, and a dot on either side of the
  // digits. Fractions are cut toward zero, and trailing letters fail. NaN gives 0, while
  // infinities and out-of-range numbers clamp to the int64 limits. Booleans and null give nothing.
  for (Case c : {Case{"s", 42}, {"sp", 1}, {"f", 42}, {"nf", -3}, {"letters", std::nullopt}, {"tail", std::nullopt},
                 {"empty", std::nullopt}, {"max", kMax}, {"e", 1000}, {"nan", 0}, {"inf", kMin}, {"plus", 7},
                 {"dot", 5}, {"lead", 0}, {"t", std::nullopt}, {"n", std::nullopt}, {"huge", kMax}, {"neg", -9},
                 {"missing", std::nullopt}}) {
    EXPECT_EQ(json_int(v, c.key), c.value) << c.key;
  }
}

TEST(JsonValues, ObjectValuesInKeyOrderAndListReading) {
  JsonValue object = parsed(R"({"9":"nine","10":"ten"})");
  std::vector<const JsonValue*> values = json_values(object);
  ASSERT_EQ(values.size(), 2u);
  // Values come in key byte order, so the value under "10" is first.
  EXPECT_EQ(*values[0]->as_string(), "ten");
  EXPECT_EQ(json_list(parsed("[3,1,2]")).size(), 3u);
  EXPECT_EQ(*json_list(parsed("[3,1,2]"))[0]->as_unsigned(), 3u);
  EXPECT_TRUE(json_list(parsed("\"text\"")).empty());
  EXPECT_TRUE(json_values(parsed("[1]")).empty());
}

TEST(JsonDocument, ListWalkMatchesTheValueReading) {
  // The walk must visit the same entries in the same order as json_list, for a list, an object
  // with a repeated key, and a lone number.
  for (std::string text : {R"([{"a":1},{"a":2}])", R"({"10":{"a":1},"9":{"a":2},"10":{"a":3}})", R"(5)"}) {
    std::optional<JsonDocument> doc = JsonDocument::parse(text);
    ASSERT_TRUE(doc);
    JsonValue whole = doc->value();
    std::vector<std::optional<int64_t>> walked, read;
    doc->for_each_list_entry([&](const JsonValue& e) { walked.push_back(json_int(e, "a")); });
    for (const JsonValue* e : json_list(whole)) read.push_back(json_int(*e, "a"));
    EXPECT_EQ(walked, read) << text;
  }
}

}  // namespace
