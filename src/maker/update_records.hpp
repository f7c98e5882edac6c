#pragma once
// The update check and the installer download.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

struct UpdateInfo {
  std::string version;
  std::string url;
  std::string notes;
};

struct DownloadProgress {
  std::atomic<uint64_t> downloaded{0};
  std::atomic<uint64_t> total{0};  // 0 until the response announces a size
};

using DownloadProgressHandle = std::shared_ptr<DownloadProgress>;
