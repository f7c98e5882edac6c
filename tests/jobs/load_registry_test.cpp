#include "jobs/load_registry.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "store/catalog_cache.hpp"
#include "store/data_folder.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace {

constexpr uint64_t kPlaylist = 7;

Catalog catalog_named(const std::string& name, size_t count) {
  std::vector<Item> items;
  for (size_t i = 0; i < count; ++i) {
    Item item;
    item.key = item.url = "http://provider.example/live/" + std::to_string(i) + ".ts";
    item.name = name + " " + std::to_string(i);
    item.group = "News";
    items.push_back(std::move(item));
  }
  Catalog catalog;
  catalog.live = Section::build(std::move(items), {"News"});
  catalog.fetched_at = 1'700'000'000;
  return catalog;
}

// What the GUI thread does to a playlist that makes its running load's result unwanted.
const std::pair<const char*, std::function<void(LoadRegistry&)>> kUnwanting[] = {
    {"source edited", [](LoadRegistry& loads) { loads.playlist_edited(kPlaylist); }},
    {"playlist removed", [](LoadRegistry& loads) { loads.playlist_removed(kPlaylist); }},
    {"a newer load of it", [](LoadRegistry& loads) { loads.begin_load(kPlaylist); }},
};

}  // namespace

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

// The loader has begun its write when the GUI thread edits or removes the playlist (or a newer load of it
// begins) and the cache file is deleted; the write then reaches the file: it leaves no file at all,
// neither the cache nor a temporary.
TEST(LoadRegistry, AWriteBegunBeforeTheGuiThreadDeletesTheCacheLeavesNoFile) {
  for (const auto& [what, unwant] : kUnwanting) {
    SCOPED_TRACE(what);
    TempHome home;
    ASSERT_TRUE(write_catalog_cache(kPlaylist, catalog_named("Old", 3)));
    LoadRegistry loads;
    auto writing = loads.begin_write(kPlaylist, loads.begin_load(kPlaylist));
    ASSERT_TRUE(writing.has_value());
    unwant(loads);
    delete_catalog_cache(kPlaylist);
    EXPECT_FALSE(write_catalog_cache(kPlaylist, catalog_named("New", 3), [&] { return writing->wanted(); }).ok());
    EXPECT_FALSE(std::filesystem::exists(cache_path(kPlaylist)));
    EXPECT_EQ(temporary_files_in(cache_folder()), std::vector<std::string>{});
  }
}

// The GUI thread edits or removes the playlist while its cache is being written (it then waits for the
// file's lock to delete the file): the write stops at its next piece, removes its temporary file and
// leaves the old file as it was for the deletion.
TEST(LoadRegistry, AWriteStopsAtTheNextPieceOnceThePlaylistIsEditedOrRemoved) {
  for (const auto& [what, unwant] : kUnwanting) {
    SCOPED_TRACE(what);
    TempHome home;
    ASSERT_TRUE(write_catalog_cache(kPlaylist, catalog_named("Old", 3)));
    const std::string before = read_file(cache_path(kPlaylist));
    LoadRegistry loads;
    auto writing = loads.begin_write(kPlaylist, loads.begin_load(kPlaylist));
    ASSERT_TRUE(writing.has_value());
    int asked = 0;
    const auto written = write_catalog_cache(kPlaylist, catalog_named("New", 40'000), [&, unwant = unwant] {
      if (++asked == 3) unwant(loads);  // after the first piece, before the second
      return writing->wanted();
    });
    EXPECT_FALSE(written.ok());
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(read_file(cache_path(kPlaylist)) == before) << "the old file changed";
    EXPECT_EQ(temporary_files_in(cache_folder()), std::vector<std::string>{});
  }
}
