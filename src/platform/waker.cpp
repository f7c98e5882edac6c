#include "platform/waker.hpp"

#include <algorithm>
#include <utility>

Waker::Waker(Clock clock) : clock_(std::move(clock)) {}

void Waker::note_deadline(double delay) {
  std::function<void()> post;
  {
    std::lock_guard lock(mutex_);
    if (!alive_) return;
    // The clock is read under the lock too: after shut_down nothing calls into the toolkit.
    const double at = clock_() + delay;
    deadline_ = deadline_ ? std::min(*deadline_, at) : at;
    if (!post_) return;
    post = post_;
    ++posting_;
  }
  post();  // outside the lock: posting may take the toolkit's own lock
  std::lock_guard lock(mutex_);
  if (--posting_ == 0) posts_done_.notify_all();
}

void Waker::request_repaint() { note_deadline(0.0); }

void Waker::request_repaint_after(double seconds) { note_deadline(std::max(0.0, seconds)); }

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
  std::unique_lock lock(mutex_);
  alive_ = false;
  post_ = nullptr;
  deadline_.reset();
  // A job thread may be inside the poster right now; the loop closes the toolkit once we return.
  posts_done_.wait(lock, [this] { return posting_ == 0; });
}
