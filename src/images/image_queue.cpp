/*
 * Keeps pending URLs under one mutex. push appends and trims the oldest past the bound, returning
 * them. take_newest blocks on the condition variable, then pops from the back. close empties the
 * queue and releases every waiter for good.
 */
#include "images/image_queue.hpp"

#include <utility>

std::vector<std::string> ImageQueue::push(std::string url) {
  std::vector<std::string> dropped;
  {
    std::lock_guard lock(mutex_);
    if (closed_) return dropped;
    urls_.push_back(std::move(url));
    while (urls_.size() > bound_) {
      dropped.push_back(std::move(urls_.front()));
      urls_.pop_front();
    }
  }
  // Notified after the lock is released, so the woken thread can take the mutex at once.
  ready_.notify_one();
  return dropped;
}

std::optional<std::string> ImageQueue::take_newest() {
  std::unique_lock lock(mutex_);
  ready_.wait(lock, [&] { return closed_ || !urls_.empty(); });
  // Checked first so a closed queue yields none even to a waiter that was already waiting.
  if (closed_) return std::nullopt;
  std::string url = std::move(urls_.back());
  urls_.pop_back();
  return url;
}

void ImageQueue::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    urls_.clear();
  }
  ready_.notify_all();
}

std::vector<std::string> ImageQueue::snapshot() const {
  std::lock_guard lock(mutex_);
  return {urls_.begin(), urls_.end()};
}
