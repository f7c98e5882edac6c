/*
 * Tests that a PlaylistHeadStart, filled from the data folder before any load runs, hands its
 * catalogue to run_playlist_load only for the same playlist id and source, and only once. Each
 * test first writes the library and files, then reads ahead, then changes the files, then runs the
 * loader. The changed files show whether the loader took the head start or read everything again.
 * The helpers turn each message of a run into a short text, so a whole run can be compared as a
 * list of strings. In every failure case the messages must equal those of a load given no head
 * start at all.
 */
#include "jobs/playlist_head_start.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "jobs/playlist_loader.hpp"
#include "store/catalog_cache.hpp"
#include "store/data_folder.hpp"
#include "store/store.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace {

// Id of the active playlist in most tests; kPlaylist + 1 is the second playlist written to the
// library.
constexpr uint64_t kPlaylist = 7;

// Seconds since the epoch, used as fetched_at, so a cached catalogue counts as just fetched and no
// refresh follows it.
int64_t unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string m3u_of(const std::vector<std::string>& names) {
  std::string text = "#EXTM3U\n";
  for (size_t i = 0; i < names.size(); ++i)
    text += "#EXTINF:-1 group-title=\"News\"," + names[i] + "\nhttp://streams/" + std::to_string(i) + ".ts\n";
  return text;
}

// One live item named `name`, with its section built through Section::build and stamped with the
// current time, so a cache of it is shown alone.
Catalog catalog_named(const std::string& name) {
  Catalog catalog;
  Item item;
  item.key = item.url = "http://cached/1";
  item.name = name;
  item.group = "Cached";
  item.number = 1;
  catalog.live = Section::build({item}, {});
  catalog.fetched_at = unix_now();
  return catalog;
}

// One message kind of the loader as text, so that whole runs compare at a glance.
std::string described(const WorkerMsg& message) {
  // Any message other than CatalogLoaded becomes "other". A loaded catalogue becomes "cached" or
  // "fresh" followed by either its error or each live name after a space, e.g. "fresh Ahead one
  // Ahead two".
  const auto* loaded = std::get_if<worker::CatalogLoaded>(&message);
  if (!loaded) return "other";
  std::string text = loaded->from_cache ? "cached" : "fresh";
  if (!loaded->catalog.ok()) return text + " error: " + loaded->catalog.error();
  for (const Item& item : loaded->catalog.value()->live.items) text += " " + item.name.str();
  return text;
}

class PlaylistHeadStartTest : public ::testing::Test {
 protected:
  // The library whose active playlist is the M3U file `list_file()` with the id `kPlaylist`.
  void write_library(uint64_t active = kPlaylist) {
    // Both playlists point at the same file and differ only in id, so a head start made for one
    // can be offered to the other.
    Store store;
    store.playlists = {Playlist{kPlaylist, "File", M3uFileSource{list_file().string()}, 1, std::nullopt},
                       Playlist{kPlaylist + 1, "Other", M3uFileSource{list_file().string()}, 1, std::nullopt}};
    store.active = active;
    // ASSERT in a void helper leaves only this helper, so the calling test goes on after a failed
    // save.
    ASSERT_TRUE(save_library(store).ok());
  }

  std::filesystem::path list_file() const { return home_.path() / "list.m3u"; }

  // The load runs synchronously, so draining the channel after run_playlist_load returns collects
  // every message of that one load.
  std::vector<std::string> run(const PlaylistHeadStartHandle& head_start, uint64_t playlist = kPlaylist,
                               bool use_cache = true) {
    auto [tx, rx] = WorkerChannel::open();
    LoadJob job;
    job.tx = tx;
    job.source = M3uFileSource{list_file().string()};
    job.playlist_id = playlist;
    job.use_cache = use_cache;
    job.auto_refresh = true;
    job.head_start = head_start;
    run_playlist_load(std::move(job));
    std::vector<std::string> messages;
    while (auto message = rx.try_recv()) messages.push_back(described(*message));
    return messages;
  }

  // Reads ahead synchronously before returning, unlike PlaylistHeadStart::start in the last test.
  PlaylistHeadStartHandle read_ahead() {
    auto head_start = std::make_shared<PlaylistHeadStart>();
    head_start->read(home_.data_dir());
    return head_start;
  }

  TempHome home_;
};

}  // namespace

// The cache is rewritten after the read-ahead, so the first run can only show "Read ahead" if it
// used the head start. The second run shows "Read again", so the head start was used up by the
// first run.
TEST_F(PlaylistHeadStartTest, TheLoaderAdoptsTheCacheReadAhead) {
  write_library();
  ASSERT_TRUE(write_catalog_cache(kPlaylist, catalog_named("Read ahead")));
  auto head_start = read_ahead();
  // What the loader would read now differs: it shows only what was read ahead.
  ASSERT_TRUE(write_catalog_cache(kPlaylist, catalog_named("Read again")));
  EXPECT_EQ(run(head_start), std::vector<std::string>{"cached Read ahead"});
  EXPECT_EQ(run(head_start), std::vector<std::string>{"cached Read again"}) << "taken once";
}

// The file changes after the read-ahead, yet the load reports the two earlier names and also
// writes them to the cache.
TEST_F(PlaylistHeadStartTest, TheLoaderAdoptsTheImportReadAheadAndCachesIt) {
  write_library();
  write_file(list_file(), m3u_of({"Ahead one", "Ahead two"}));
  auto head_start = read_ahead();
  write_file(list_file(), m3u_of({"Changed"}));
  EXPECT_EQ(run(head_start), std::vector<std::string>{"fresh Ahead one Ahead two"});
  ASSERT_TRUE(load_catalog_cache(kPlaylist));
  EXPECT_EQ(load_catalog_cache(kPlaylist)->live.items[0].name, "Ahead one");
}

// Playlist 8 is active, so the read-ahead is made for 8. Loading 7 shows 7's own cache, and
// afterwards nothing is left to take for 8.
TEST_F(PlaylistHeadStartTest, AHeadStartForAnotherPlaylistIsIgnoredAndDropped) {
  write_library(kPlaylist + 1);
  ASSERT_TRUE(write_catalog_cache(kPlaylist, catalog_named("Seven")));
  ASSERT_TRUE(write_catalog_cache(kPlaylist + 1, catalog_named("Eight")));
  auto head_start = read_ahead();
  EXPECT_EQ(run(head_start, kPlaylist), std::vector<std::string>{"cached Seven"});
  EXPECT_FALSE(head_start->take(kPlaylist + 1, M3uFileSource{list_file().string()})) << "nothing is kept";

  // The same id with another source is another playlist too.
  auto other_source = read_ahead();
  // The id matches here, but the path does not, so take returns nothing.
  EXPECT_FALSE(other_source->take(kPlaylist + 1, M3uFileSource{"/elsewhere.m3u"}));
}

TEST_F(PlaylistHeadStartTest, AFailedHeadStartFallsBackToTheSameMessages) {
  struct Case {
    const char* label;
    std::function<void()> before_head_start;
    bool started = true;
  };
  // Only "never started" sets started to false; it gets a head start on which read was never
  // called.
  const std::vector<Case> cases = {
      {"no library", [] {}},
      {"unreadable library", [] { write_file(library_path(), "{"); }},
      {"missing playlist file", [this] { write_library(); }},
      {"never started", [this] { write_library(); }, false},
  };
  for (const Case& c : cases) {
    // Each case starts from no data folder and no playlist file, so no state carries over from the
    // case before it.
    std::filesystem::remove_all(home_.data_dir());
    std::filesystem::remove(list_file());
    c.before_head_start();
    auto head_start = c.started ? read_ahead() : std::make_shared<PlaylistHeadStart>();
    // Then the playlist file appears: the load finds it as a load without a head start would.
    write_file(list_file(), m3u_of({"Loaded"}));
    // use_cache is false, so only the import path is compared, not a cached result.
    const std::vector<std::string> messages = run(head_start, kPlaylist, false);
    EXPECT_EQ(messages, std::vector<std::string>{"fresh Loaded"}) << c.label;
    // A null handle is a load without a head start; both runs must produce the same messages.
    EXPECT_EQ(messages, run(nullptr, kPlaylist, false)) << c.label;
  }
}

TEST_F(PlaylistHeadStartTest, TheLoaderWaitsForAHeadStartStillReading) {
  write_library();
  write_file(list_file(), m3u_of({"Beside the window"}));
  auto head_start = std::make_shared<PlaylistHeadStart>();
  // start is followed at once by the run, so the loader may meet a head start that is still
  // reading. The second run finds the cache written during the first run.
  PlaylistHeadStart::start(head_start, home_.data_dir());
  EXPECT_EQ(run(head_start), std::vector<std::string>{"fresh Beside the window"});
  EXPECT_EQ(run(head_start), std::vector<std::string>{"cached Beside the window"}) << "the cache it wrote";
}
