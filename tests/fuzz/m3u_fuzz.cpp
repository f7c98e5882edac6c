// Playlist import and login-link recognition on arbitrary bytes: no crash, no undefined behaviour,
// and the catalogue keeps its own rules (addresses, numbering, group counts).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/http.hpp"
#include "provider/m3u_import.hpp"

namespace {

void check_section(const Section& section) {
  uint64_t counted = 0;
  for (uint64_t count : section.counts) counted += count;
  if (counted != section.items.size() || section.groups.size() != section.counts.size()) std::abort();
  for (size_t i = 0; i < section.items.size(); ++i) {
    const Item& item = section.items[i];
    if (item.number != i + 1 || item.key != item.url || item.key.find("://") == std::string::npos ||
        item.group.empty())
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = utf8_lossy(std::string_view(reinterpret_cast<const char*>(data), size));
  const Catalog catalog = parse_m3u(text);
  check_section(catalog.live);
  check_section(catalog.movies);
  check_section(catalog.series);
  if (const auto login = parse_xtream_link(text)) {
    if (login->server.size() + login->username.size() + login->password.size() > text.size()) std::abort();
  }
  return 0;
}
