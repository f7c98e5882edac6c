// Any bytes given as a provider answer: never a crash, and an accepted answer reads the same whole as
// walked entry by entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/json_value.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  JsonReading document = JsonDocument::parse(std::string(reinterpret_cast<const char*>(data), size));
  if (!document) return 0;
  JsonValue whole = document->value();
  std::vector<const JsonValue*> entries = json_list(whole);
  size_t walked = 0;
  document->for_each_list_entry([&](const JsonValue& entry) {
    if (walked >= entries.size() || json_text(entry, "id") != json_text(*entries[walked], "id") ||
        json_int(entry, "id") != json_int(*entries[walked], "id")) {
      std::abort();
    }
    ++walked;
  });
  if (walked != entries.size()) std::abort();
  return 0;
}
