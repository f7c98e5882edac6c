#pragma once
// The phone pairing client.
#include <cstdint>
#include <string>
#include <vector>

struct RemotePlaylist {
  std::string link;  // trimmed, never empty
  std::string name;  // trimmed, may be empty
  int64_t updated_at = 0;
};

// A QR symbol: `size` x `size` modules, row after row from the top; index = row * size + column.
struct QrMatrix {
  uint32_t size = 0;
  std::vector<bool> modules;  // true = dark

  bool dark(uint32_t row, uint32_t column) const { return modules[static_cast<size_t>(row) * size + column]; }
};
