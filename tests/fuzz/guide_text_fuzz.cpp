// Guide texts as providers send them, through the strict base64 reading.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "provider/xtream_details.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string decoded = decode_guide_text(text);
  if (decoded.size() > text.size()) __builtin_trap();  // base64 only ever shrinks
  return 0;
}
