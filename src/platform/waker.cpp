#include "platform/waker.hpp"

#include <algorithm>
#include <utility>

Waker::Waker(Clock clock) : clock_(std::move(clock)) {}

void Waker::note_deadline(double at) {
  std::function<void()> post;
  {
    std::lock_guard lock(mutex_);
    if (!alive_) return;
    deadline_ = deadline_ ? std::min(*deadline_, at) : at;
    post = post_;
  }
  if (post) post();  // outside the lock: posting may take the toolkit's own lock
}

void Waker::request_repaint() { note_deadline(clock_()); }

void Waker::request_repaint_after(double seconds) { note_deadline(clock_() + std::max(0.0, seconds)); }

void Waker::set_poster(std::function<void()> post) {
  std::lock_guard lock(mutex_);
  post_ = std::move(post);
}

std::optional<double> Waker::take_deadline() {
  std::lock_guard lock(mutex_);
  return std::exchange(deadline_, std::nullopt);
}

bool Waker::deadline_pending() const {
  std::lock_guard lock(mutex_);
  return deadline_.has_value();
}

void Waker::shut_down() {
  std::lock_guard lock(mutex_);
  alive_ = false;
  post_ = nullptr;
  deadline_.reset();
}
