#pragma once
// The phone pairing client.
#include <cstdint>
#include <string>

struct RemotePlaylist {
  std::string link;  // trimmed, never empty
  std::string name;  // trimmed, may be empty
  int64_t updated_at = 0;
};
