/*
 * Orders catalogue items and categories. Rating text is read as a float whatever the process
 * locale, and items with a positive rating are sorted best first for a top-rated row. Category
 * pairs are sorted by item count, and both sorts are stable, so equal keys keep catalogue order.
 */
#include "app/list_order.hpp"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <locale.h>

#include "platform/ascii_case.hpp"
#include "provider/white_space.hpp"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Accepts exactly: [sign] (digits [. digits] | . digits) [(e|E) [sign] digits], or [sign] inf | infinity
// | nan in any letter case.
bool is_rating_number(std::string_view text) {
  size_t i = 0;
  // Examples: "-7.5e2", ".5" and "7." pass; "e5" has no digits and "1e" has no exponent digits, so
  // both fail.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::string_view rest = text.substr(i);
  if (equals_ascii_nocase(rest, "inf") || equals_ascii_nocase(rest, "infinity") ||
      equals_ascii_nocase(rest, "nan"))
    return true;
  size_t digits = 0;
  while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponent_digits = 0;
    while (i < text.size() && is_digit(text[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  return i == text.size();
}

// strtof under the "C" numeric locale whatever the process's locale: correctly rounded, overflow to
// infinity, underflow to 0.
float parse_c_float(const std::string& text) {
  // Created once on the first call and reused by every later call.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtof_l(text.c_str(), nullptr, c_locale);
}

}  // namespace

const Section& section_of(const Catalog& catalog, Kind kind) {
  switch (kind) {
    case Kind::Live: return catalog.live;
    case Kind::Movie: return catalog.movies;
    case Kind::Series: return catalog.series;
  }
  // Reached only for a Kind value outside the three listed.
  return catalog.live;
}

float rating_key(std::string_view rating) {
  std::string_view trimmed = trim_white_space(rating);
  // Text that is not wholly a number after trimming, such as "8/10", ranks 0.
  if (!is_rating_number(trimmed)) return 0.0f;
  float value = parse_c_float(std::string(trimmed));
  // Negative values, zero and NaN all become 0, which keeps them out of the top-rated candidates.
  return value > 0.0f ? value : 0.0f;  // NaN compares false
}

Positions top_rated_candidates(const std::vector<Item>& items) {
  Positions out;
  for (size_t i = 0; i < items.size(); ++i)
    if (rating_key(items[i].rating) > 0.0f) out.push_back(i);
  return out;
}

void sort_by_rating(Positions& positions, const std::vector<Item>& items) {
  std::stable_sort(positions.begin(), positions.end(), [&items](size_t a, size_t b) {
    // Keys are recomputed in every comparison, so the rating text is parsed again each time.
    return rating_key(items[a].rating) > rating_key(items[b].rating);
  });
}

Positions top_rated_row(const std::vector<Item>& items) {
  Positions row = top_rated_candidates(items);
  if (row.empty()) {
    // With no rated item, the row is simply the first kTopRatedRowLength items in catalogue order.
    for (size_t i = 0; i < std::min(items.size(), kTopRatedRowLength); ++i) row.push_back(i);
    return row;
  }
  if (row.size() >= 2) sort_by_rating(row, items);
  if (row.size() > kTopRatedRowLength) row.resize(kTopRatedRowLength);
  return row;
}

std::vector<CategoryPair> category_pairs(const Section& section) {
  std::vector<CategoryPair> pairs;
  // The shorter of groups and counts sets the length, so an unmatched tail is dropped.
  const size_t n = std::min(section.groups.size(), section.counts.size());
  pairs.reserve(n);
  for (size_t i = 0; i < n; ++i) pairs.emplace_back(section.groups[i], section.counts[i]);
  return pairs;
}

void sort_categories_by_count(std::vector<CategoryPair>& pairs) {
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const CategoryPair& a, const CategoryPair& b) { return a.second > b.second; });
}
