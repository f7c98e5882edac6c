#include "jobs/load_registry.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST(LoadRegistry, OnlyTheNewestLoadOfAnExistingPlaylistMayWrite) {
  LoadRegistry loads;
  const uint64_t first = loads.begin_load(1);
  EXPECT_TRUE(loads.may_write(1, first));
  const uint64_t other = loads.begin_load(2);
  EXPECT_TRUE(loads.may_write(1, first));  // another playlist's load supersedes nothing here
  EXPECT_TRUE(loads.may_write(2, other));

  const uint64_t second = loads.begin_load(1);
  EXPECT_FALSE(loads.may_write(1, first));
  EXPECT_TRUE(loads.may_write(1, second));

  loads.playlist_edited(1);
  EXPECT_FALSE(loads.may_write(1, second));
  const uint64_t after_edit = loads.begin_load(1);
  EXPECT_TRUE(loads.may_write(1, after_edit));

  loads.playlist_removed(2);
  EXPECT_FALSE(loads.may_write(2, other));
  EXPECT_FALSE(loads.may_write(3, 0));  // never started
  EXPECT_FALSE(loads.may_write(1, other));  // a number of another playlist
}

TEST(LoadRegistry, OnlyTheNewestLoadStartsWritingAndNoneOnceTheProgramCloses) {
  LoadRegistry loads;
  const uint64_t first = loads.begin_load(1);
  const uint64_t second = loads.begin_load(1);
  EXPECT_FALSE(loads.begin_write(1, first).has_value());
  {
    auto writing = loads.begin_write(1, second);
    ASSERT_TRUE(writing.has_value());
    EXPECT_TRUE(writing->wanted());
  }
  EXPECT_TRUE(loads.close(std::chrono::milliseconds(0), std::chrono::milliseconds(0)));  // nothing runs
  EXPECT_FALSE(loads.begin_write(1, second).has_value());
  EXPECT_TRUE(loads.may_write(1, second));  // which load is newest does not change
}

// The close waits for a write that ends by itself, without stopping it.
TEST(LoadRegistry, TheCloseWaitsForARunningWrite) {
  LoadRegistry loads;
  const uint64_t seq = loads.begin_load(1);
  auto writing = loads.begin_write(1, seq);
  ASSERT_TRUE(writing.has_value());
  std::atomic<bool> ended{false};
  std::atomic<bool> told_to_stop{false};
  std::thread writer([&, held = std::move(*writing)]() mutable {
    told_to_stop = !held.wanted();
    ended = true;
    { LoadRegistry::Writing done = std::move(held); }
  });
  EXPECT_TRUE(loads.close(std::chrono::seconds(60), std::chrono::seconds(60)));
  EXPECT_TRUE(ended);
  EXPECT_FALSE(told_to_stop);
  writer.join();
}

// A write that does not end in time is told to stop, and the close waits for it to do so.
TEST(LoadRegistry, TheCloseStopsAWriteThatRunsOn) {
  LoadRegistry loads;
  const uint64_t seq = loads.begin_load(1);
  auto writing = loads.begin_write(1, seq);
  ASSERT_TRUE(writing.has_value());
  std::atomic<bool> stopped{false};
  std::thread writer([&, held = std::move(*writing)]() mutable {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (held.wanted() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stopped = !held.wanted();
    { LoadRegistry::Writing done = std::move(held); }
  });
  EXPECT_TRUE(loads.close(std::chrono::milliseconds(0), std::chrono::seconds(60)));
  EXPECT_TRUE(stopped);
  writer.join();
}
