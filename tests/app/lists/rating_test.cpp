/*
 * Checks that rating_text and rating_key accept and refuse the same provider texts. rating_text
 * gives the one-decimal number on the poster badge, and rating_key is what top-rated rows sort by.
 * It also checks that read_rating accepts only a decimal point, whatever LC_NUMERIC says. Every
 * accepted text in the case table must give its badge text and a key above 0, and every refused
 * text must give no badge and a key of exactly 0.
 */
#include "app/lists/rating.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

#include "app/lists/list_order.hpp"

namespace {

struct RatingCase {
  const char* text;
  const char* shown;  // the badge's number; null = no rating
};

// What the poster badge shows, and what the top-rated rows sort by, for the texts providers send.
const RatingCase kRatingCases[] = {
    {"7.5", "7.5"},      {" 7.5 ", "7.5"},    {"8", "8.0"},        {" 8 ", "8.0"},      {"7.50", "7.5"},
    {"+8", "8.0"},       {"8.", "8.0"},       {".5", "0.5"},       {"1e1", "10.0"},     {"1E+1", "10.0"},
    {"5e-1", "0.5"},     {"\u00a07\u2003", "7.0"}, {"9.96", "10.0"}, {"7.25", "7.2"},    {"6.35", "6.3"},
    {"", nullptr},       {"   ", nullptr},    {"0", nullptr},      {"0.0", nullptr},    {"-3", nullptr},
    {"-0", nullptr},     {"7,5", nullptr},    {"7.5/10", nullptr}, {"1,000", nullptr},  {"N/A", nullptr},
    {"inf", nullptr},    {"Infinity", nullptr}, {"+INF", nullptr}, {"-inf", nullptr},   {"nan", nullptr},
    {"NaN", nullptr},    {"1e999", nullptr},  {"1e50", nullptr},   {"1e-50", nullptr},  {"0x10", nullptr},
    {"0X1p3", nullptr},  {"1e", nullptr},     {"1e+", nullptr},    {".", nullptr},      {"e5", nullptr},
    {"inf1", nullptr},   {"7 .5", nullptr},   {"++7", nullptr},    {"+-7", nullptr},    {"+", nullptr},
};

}  // namespace

TEST(Rating, BadgeTextsAndTheTopRatedKeyAgreeOnEveryText) {
  // Accepted texts include signs, exponents and padding with Unicode spaces, rounded to one
  // decimal ("9.96" to "10.0", "7.25" to "7.2"). Zero, negatives, commas, suffixes, infinities,
  // NaN, hex, out-of-range exponents and malformed signs are refused.
  for (const RatingCase& c : kRatingCases) {
    std::optional<std::string> shown = rating_text(c.text);
    if (c.shown) {
      EXPECT_EQ(shown, std::optional<std::string>(c.shown)) << "rating \"" << c.text << "\"";
      EXPECT_GT(rating_key(c.text), 0.0f) << "rating \"" << c.text << "\"";
    } else {
      EXPECT_EQ(shown, std::nullopt) << "rating \"" << c.text << "\"";
      EXPECT_EQ(rating_key(c.text), 0.0f) << "rating \"" << c.text << "\"";
    }
  }
}

TEST(Rating, ReadsTheSameUnderALocaleWithADecimalComma) {
  // The player needs LC_NUMERIC "C", but a rating must not depend on it either way.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied before switching, because a later setlocale call may overwrite the string
  // it returned.
  std::string saved = previous ? previous : "C";
  // If that locale isn't installed the switch fails, and both reads run in the unchanged locale.
  bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  EXPECT_EQ(read_rating("7.5"), std::optional<float>(7.5f));
  EXPECT_EQ(read_rating("7,5"), std::nullopt);
  // The saved LC_NUMERIC is restored, so later tests and the player run under the locale they
  // started with.
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (!switched) GTEST_LOG_(INFO) << "no German locale here; read in the C locale only";
}
