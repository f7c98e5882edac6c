// Any bytes given to the catalogue readers: never a crash; a text the strict reader accepts writes and
// reads back equal, and the cache reader reads every text exactly as the strict reader does, with the
// texts bounded as where they enter.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "store/catalog_reader.hpp"
#include "store/item_bounds.hpp"
#include "store/model.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  auto read = Catalog::from_json(input);
  std::string copy(input);
  CatalogReader reader;
  auto cached = reader.read(copy);
  if (cached.ok() != read.ok() || copy != input) std::abort();
  if (!read) return 0;
  std::string text = read.value().to_json();
  auto again = Catalog::from_json(text);
  if (!again || !(again.value() == read.value())) std::abort();
  for (Section* section : {&read.value().live, &read.value().movies, &read.value().series})
    bound_section_texts(*section);
  read.value().fill_search_keys();
  if (!(cached.value() == read.value())) std::abort();
  return 0;
}
