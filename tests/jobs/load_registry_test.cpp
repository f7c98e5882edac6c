#include "jobs/load_registry.hpp"

#include <gtest/gtest.h>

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

TEST(LoadRegistry, LoadsNumberedByTheCaller) {
  LoadRegistry loads;
  loads.note_load(4, 10);
  EXPECT_TRUE(loads.may_write(4, 10));
  loads.note_load(4, 11);
  EXPECT_FALSE(loads.may_write(4, 10));
  EXPECT_TRUE(loads.may_write(4, 11));
  EXPECT_GT(loads.begin_load(4), 11u);  // own numbers continue after the caller's
}
