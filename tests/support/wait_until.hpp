#pragma once
// Waiting in a test for a sign that something has happened, never longer than a deadline.
#include <chrono>
#include <functional>
#include <thread>

#if defined(__SANITIZE_THREAD__)
#define KALDORA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KALDORA_THREAD_SANITIZER 1
#endif
#endif

// ThreadSanitizer runs the program several times slower, and the real player's threads with it: a
// deadline, which only bounds a wait, stretches by this much there.
#ifdef KALDORA_THREAD_SANITIZER
inline constexpr int kDeadlineStretch = 4;
#else
inline constexpr int kDeadlineStretch = 1;
#endif

// Checks `done` every `poll` until it holds or `limit` has passed; whether it held.
inline bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit,
                       std::chrono::milliseconds poll = std::chrono::milliseconds(10)) {
  const auto until = std::chrono::steady_clock::now() + limit * kDeadlineStretch;
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(poll);
  }
  return done();
}

// Runs `frame`, then checks `done`, every `poll` until it holds or `limit` has passed; whether it held.
// Only the wall clock runs out: the harness's GUI clock stands still unless the test moves it.
inline bool frames_until(const std::function<void()>& frame, const std::function<bool()>& done,
                         std::chrono::milliseconds limit = std::chrono::seconds(20),
                         std::chrono::milliseconds poll = std::chrono::milliseconds(10)) {
  return wait_until(
      [&] {
        frame();
        return done();
      },
      limit, poll);
}
