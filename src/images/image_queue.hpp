#pragma once
// The waiting image downloads: newest taken first, oldest dropped when more than the bound wait.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

inline constexpr size_t kImageQueueBound = 160;

class ImageQueue {
 public:
  explicit ImageQueue(size_t bound = kImageQueueBound) : bound_(bound) {}

  // Adds `url` at the back and wakes one waiting thread; returns the URLs dropped from the front.
  std::vector<std::string> push(std::string url);
  // Waits for a URL and takes the newest. None once the queue is closed.
  std::optional<std::string> take_newest();
  // Wakes every waiting thread for good; later pushes are ignored.
  void close();

  std::vector<std::string> snapshot() const;  // oldest first

 private:
  const size_t bound_;
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::string> urls_;
  bool closed_ = false;
};

using ImageQueueHandle = std::shared_ptr<ImageQueue>;
