#include "net/json_value.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

JsonValue parsed(const std::string& text) {
  std::optional<JsonValue> value = parse_json(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value ? *value : JsonValue();
}

TEST(JsonValue, ObjectMembersAreOrderedByKeyBytesAndTheLastRepeatWins) {
  JsonValue v = parsed(R"({"b":1,"a":2,"10":3,"9":4,"a":5})");
  std::vector<std::string> keys;
  for (const auto& m : *v.as_object()) keys.push_back(m.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"10", "9", "a", "b"}));
  EXPECT_EQ(*v.find("a")->as_unsigned(), 5u);
}

TEST(JsonValue, NumbersKeepTheirKind) {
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
  std::vector<Case> cases = {
      {"{}", true},          {"{} \n\r\n\t ", true}, {"{} a", false}, {"[1] 2", false}, {"", false},
      {"\"\xff\"", false},   {deep128, true},        {deep129, false}, {"nul", false},  {"  [1,2] ", true},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_json(c.text).has_value(), c.ok) << c.text.substr(0, 20);
}

TEST(JsonValue, IntegersBeyondSixtyFourBitsAreReadAsFloats) {
  JsonValue v = parsed(R"({"big":99999999999999999999,"neg":-99999999999999999999,"list":[1,99999999999999999999,
                           {"deep":-99999999999999999999}],"above":18446744073709551616,"below":-9223372036854775809,
                           "top":18446744073709551615,"bottom":-9223372036854775808,"mz":-0})");
  struct Case {
    const JsonValue* value;
    JsonValue::Type type;
  };
  const JsonValue::Array& list = *v.find("list")->as_array();
  for (Case c : {Case{v.find("big"), JsonValue::Type::Float}, {v.find("neg"), JsonValue::Type::Float},
                 {&list[0], JsonValue::Type::Unsigned}, {&list[1], JsonValue::Type::Float},
                 {list[2].find("deep"), JsonValue::Type::Float}, {v.find("above"), JsonValue::Type::Float},
                 {v.find("below"), JsonValue::Type::Float}, {v.find("top"), JsonValue::Type::Unsigned},
                 {v.find("bottom"), JsonValue::Type::Negative}, {v.find("mz"), JsonValue::Type::Unsigned}}) {
    ASSERT_NE(c.value, nullptr);
    EXPECT_EQ(c.value->type(), c.type);
  }
  EXPECT_EQ(*v.find("big")->as_float(), 1e20);
  EXPECT_EQ(*v.find("neg")->as_float(), -1e20);
  EXPECT_EQ(*v.find("above")->as_float(), 18446744073709551616.0);
  EXPECT_EQ(json_text(v, "big"), "1e+20");
  EXPECT_EQ(json_text(v, "neg"), "-1e+20");
  EXPECT_EQ(json_int(v, "big"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(json_int(v, "neg"), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(json_int(list[2], "deep"), std::numeric_limits<int64_t>::min());
}

TEST(JsonValue, BigIntegerDigitsInsideStringsAndKeysStayAsSent) {
  JsonValue v = parsed(R"({"99999999999999999999":"99999999999999999999","q":"say \"-99999999999999999999\"",
                           "n":99999999999999999999})");
  EXPECT_EQ(*v.find("99999999999999999999")->as_string(), "99999999999999999999");
  EXPECT_EQ(*v.find("q")->as_string(), "say \"-99999999999999999999\"");
  EXPECT_EQ(json_text(v, "99999999999999999999"), "99999999999999999999");
  EXPECT_EQ(json_int(v, "99999999999999999999"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(v.find("n")->type(), JsonValue::Type::Float);
}

TEST(JsonValue, InvalidTextWithBigIntegersIsStillRefused) {
  for (std::string text : {"[99999999999999999999,]", "[099999999999999999999]", "{\"a\":99999999999999999999x}",
                           "[99999999999999999999] 1", "[99999999999999999999.]", "[--99999999999999999999]",
                           "[99999999999999999999, 01]", "[01]", "[1.]", "[-]", "{\"a\":99999999999999999999",
                           "[\"99999999999999999999]"}) {
    EXPECT_FALSE(parse_json(text).has_value()) << text;
    EXPECT_FALSE(JsonDocument::parse(text)) << text;
  }
}

TEST(JsonText, TableOfValues) {
  JsonValue v = parsed(R"({"i":7,"neg":-12,"f":7.0,"g":7.5,"s":"  word \u00a0","t":true,"n":null,"a":[1],"o":{},
                           "big":1e16,"small":0.000001})");
  struct Case {
    const char* key;
    const char* text;
  };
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
  EXPECT_EQ(*values[0]->as_string(), "ten");
  EXPECT_EQ(json_list(parsed("[3,1,2]")).size(), 3u);
  EXPECT_EQ(*json_list(parsed("[3,1,2]"))[0]->as_unsigned(), 3u);
  EXPECT_TRUE(json_list(parsed("\"text\"")).empty());
  EXPECT_TRUE(json_values(parsed("[1]")).empty());
}

TEST(JsonDocument, ListWalkMatchesTheValueReading) {
  for (std::string text : {R"([{"a":1},{"a":2}])", R"({"10":{"a":1},"9":{"a":2},"10":{"a":3}})", R"(5)",
                           R"([{"a":99999999999999999999},{"a":-99999999999999999999},{"a":3}])",
                           R"({"x":{"a":-99999999999999999999},"w":{"a":99999999999999999999}})"}) {
    JsonReading doc = JsonDocument::parse(text);
    ASSERT_TRUE(doc);
    JsonValue whole = doc->value();
    std::vector<std::optional<int64_t>> walked, read;
    doc->for_each_list_entry([&](const JsonValue& e) { walked.push_back(json_int(e, "a")); });
    for (const JsonValue* e : json_list(whole)) read.push_back(json_int(*e, "a"));
    EXPECT_EQ(walked, read) << text;
    EXPECT_GE(doc->list_size_hint(), read.size()) << text;
  }
}

TEST(JsonDocument, ListsWithBigIntegersAreWalked) {
  JsonReading doc =
      JsonDocument::parse(R"([{"id":99999999999999999999,"name":"a"},{"id":-99999999999999999999},{"id":7}])");
  ASSERT_TRUE(doc);
  std::vector<std::optional<int64_t>> ids;
  doc->for_each_list_entry([&](const JsonValue& e) { ids.push_back(json_int(e, "id")); });
  EXPECT_EQ(ids, (std::vector<std::optional<int64_t>>{std::numeric_limits<int64_t>::max(),
                                                      std::numeric_limits<int64_t>::min(), 7}));
}

}  // namespace
