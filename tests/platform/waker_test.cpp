#include "platform/waker.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

// The loop closes the window system as soon as shut_down returns: a job thread still inside the poster
// then would post into a closed display.
TEST(Waker, ShutDownWaitsForAPosterStillRunningOnAnotherThread) {
  std::atomic<bool> entered{false};
  std::atomic<bool> left{false};
  Waker waker([] { return 1.0; });
  waker.set_poster([&] {
    entered = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    left = true;
  });
  std::thread job([&] { waker.request_repaint(); });
  while (!entered) std::this_thread::yield();
  waker.shut_down();
  EXPECT_TRUE(left);
  job.join();
}

TEST(Waker, AfterShutDownRequestsNeitherPostNorReadTheClock) {
  int clock_reads = 0;
  int posts = 0;
  Waker waker([&] {
    ++clock_reads;
    return 2.0;
  });
  waker.set_poster([&] { ++posts; });
  waker.request_repaint_after(1.0);
  EXPECT_EQ(waker.take_deadline(), std::optional<double>(3.0));
  waker.shut_down();
  const int reads_before = clock_reads;
  waker.request_repaint();
  waker.request_repaint_after(5.0);
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(clock_reads, reads_before);
  EXPECT_EQ(waker.take_deadline(), std::nullopt);
}
