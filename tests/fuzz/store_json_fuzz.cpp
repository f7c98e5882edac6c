// Any bytes given to the library reader: never a crash; a text it accepts writes and reads back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "store/model.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto read = Store::from_json(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read) return 0;
  std::string text = read.value().to_json();
  auto again = Store::from_json(text);
  if (!again || again.value().to_json() != text) std::abort();
  return 0;
}
