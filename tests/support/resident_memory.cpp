/*
 * Reads this process's memory figures from /proc/self/status by field name.
 */
#include "support/resident_memory.hpp"

#include <fstream>
#include <string>

namespace {

// Kilobytes from a line of /proc/self/status, as bytes.
uint64_t status_bytes(const char* field) {
  std::ifstream status("/proc/self/status");
  const std::string name(field);
  std::string line;
  while (std::getline(status, line)) {
    // Only a line that starts with the name counts; stoull skips the spaces and stops at " kB", so
    // "VmRSS:   1234 kB" gives 1263616 bytes.
    if (line.rfind(name, 0) == 0) return std::stoull(line.substr(name.size())) * 1024;
  }
  return 0;
}

}  // namespace

uint64_t resident_bytes() { return status_bytes("VmRSS:"); }

uint64_t peak_resident_bytes() { return status_bytes("VmHWM:"); }

uint64_t restart_resident_peak() {
  std::ofstream("/proc/self/clear_refs") << "5";
  return resident_bytes();
}
