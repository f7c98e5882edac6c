#include <gtest/gtest.h>

#include "store/model.hpp"
#include "store/search_key.hpp"
#include "text/case_mapping.hpp"
#include "text/text_chars.hpp"

TEST(SearchKey, FullLowerCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"BBC One HD", "bbc one hd"},
      {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},                          // ÉTÉ -> été
      {"\xCE\x9F\xCE\xA3", "\xCE\xBF\xCF\x82"},                            // ΟΣ -> ος (final sigma)
      {"\xCE\xA3\xCE\x9F", "\xCF\x83\xCE\xBF"},                            // ΣΟ -> σο
      {"\xCE\x9F\xCE\xA3 \xCE\x9F", "\xCE\xBF\xCF\x82 \xCE\xBF"},          // ΟΣ Ο -> ος ο
      {"\xC4\xB0", "i\xCC\x87"},                                           // İ -> i + combining dot
      {"  Keep  Spaces ", "  keep  spaces "},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(full_lower_case(name), expected) << name;
}

TEST(SearchKey, FilledForEveryCatalogSection) {
  Catalog catalog;
  for (Section* section : {&catalog.live, &catalog.movies, &catalog.series}) {
    Item item;
    item.name = "\xC3\x89" "cole ABC";
    item.search_key = "stale";
    section->items.push_back(item);
  }
  catalog.fill_search_keys();
  for (const Section* section : {&catalog.live, &catalog.movies, &catalog.series})
    EXPECT_EQ(section->items[0].search_key, "\xC3\xA9" "cole abc");
}

TEST(SafeFileName, KeepsLettersNumbersHyphensSpaces) {
  const std::pair<const char*, const char*> cases[] = {
      {"News: 24/7\tHD", "News_ 24_7_HD"},
      {"\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE - 2024", "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE - 2024"},  // Кино - 2024
      {"\xE6\x98\xA0\xE7\x94\xBB\xE2\x85\xA0\xC2\xBD", "\xE6\x98\xA0\xE7\x94\xBB\xE2\x85\xA0\xC2\xBD"},  // 映画Ⅰ½
      {"a\\b?c*\"<>|.", "a_b_c______"},
      {"", ""},
      {"x\xFFy", "x_y"},
  };
  for (const auto& [title, expected] : cases) EXPECT_EQ(safe_file_name(title), expected) << title;
}
