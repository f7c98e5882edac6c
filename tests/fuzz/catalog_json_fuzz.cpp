// Any bytes given to the catalogue reader: never a crash; a text it accepts writes and reads back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "store/model.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto read = Catalog::from_json(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read) return 0;
  std::string text = read.value().to_json();
  auto again = Catalog::from_json(text);
  if (!again || !(again.value() == read.value())) std::abort();
  read.value().fill_search_keys();
  return 0;
}
