/*
 * Tests run_playlist_load for M3U links, M3U files, provider logins and provider links, all served
 * by a fake provider. make_job resets the shared progress to four steps and registers the load in
 * a LoadRegistry, which gives it its load_seq. run calls the loader synchronously and then drains
 * the channel. The tests check cache use and staleness, progress steps, the sizes file, the cache
 * file and error texts. They also check loads that were overtaken, left, broken by an exception or
 * stopped by a close. The last two of these run the loader on its own thread and poll with
 * wait_until.
 */
#include "jobs/playlist_loader.hpp"

#include <httplib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "provider/xtream_client.hpp"
#include "store/catalog_cache.hpp"
#include "store/data_folder.hpp"
#include "support/fake_provider.hpp"
#include "support/m3u_sample.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"
#include "support/wait_until.hpp"

namespace {

using namespace std::chrono_literals;

constexpr uint64_t kPlaylist = 7;
// Labels the progress starts with. An M3U download leaves a single step labelled "Playlist", while
// a provider load keeps four steps.
const std::vector<std::string> kFourSteps = {"Subscription", "Live TV", "Movies", "Series"};

// Three entries: the two News channels become the live items "One" and "Two", and the film becomes
// the one movie item.
const std::string kSmallM3u =
    "#EXTM3U\n"
    "#EXTINF:-1 group-title=\"News\",One\nhttp://streams/1.ts\n"
    "#EXTINF:-1 group-title=\"News\",Two\nhttp://streams/2.ts\n"
    "#EXTINF:-1 group-title=\"Films\",A Film (2001)\nhttp://streams/film.mkv\n";

int64_t unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The sections are filled by hand, with groups and counts matching the single item. search_key is
// left unset; the fresh-cache test expects the loader to give back "cached".
Catalog cached_catalog(int64_t fetched_at, const std::string& name = "Cached") {
  Item item;
  item.key = item.url = "http://cached/1";
  item.name = name;
  item.group = "Cached group";
  item.number = 1;
  Catalog catalog;
  catalog.live.items.push_back(item);
  catalog.live.groups = {"Cached group"};
  catalog.live.counts = {1};
  catalog.fetched_at = fetched_at;
  return catalog;
}

// Throws instead of returning null, so a wrong message kind fails the test rather than reaching a
// dereference.
const worker::CatalogLoaded& as_catalog(const WorkerMsg& message) {
  const auto* loaded = std::get_if<worker::CatalogLoaded>(&message);
  if (!loaded) throw std::runtime_error("not a CatalogLoaded message");
  return *loaded;
}

std::vector<std::string> live_names(const worker::CatalogLoaded& loaded) {
  std::vector<std::string> names;
  // Calls value() without checking, so it only suits results already known to be ok.
  for (const Item& item : loaded.catalog.value()->live.items) names.push_back(item.name);
  return names;
}

class PlaylistLoaderTest : public ::testing::Test {
 protected:
  PlaylistLoaderTest() {
    // Both routes count into m3u_requests_ and serve m3u_body_. A test can change the body before
    // a run and check whether any plain M3U was downloaded; /get.php is the path used by the
    // provider links.
    server_.set_route("/list.m3u", [this](const httplib::Request&, httplib::Response& response) {
      ++m3u_requests_;
      response.set_content(m3u_body_, "audio/x-mpegurl");
    });
    server_.set_route("/get.php", [this](const httplib::Request&, httplib::Response& response) {
      ++m3u_requests_;
      response.set_content(m3u_body_, "audio/x-mpegurl");
    });
  }

  // Every call resets progress_ and begins a new load in loads_, so making a second job for the
  // same playlist makes the earlier one outdated. Tests that expect a write make their job last.
  LoadJob make_job(Source source, bool use_cache = false, bool auto_refresh = true) {
    progress_->reset(kFourSteps);
    LoadJob job;
    job.tx = channel_.first;
    job.source = std::move(source);
    job.waker = waker_;
    job.progress = progress_;
    job.playlist_id = kPlaylist;
    job.use_cache = use_cache;
    job.auto_refresh = auto_refresh;
    job.load_seq = loads_->begin_load(kPlaylist);
    job.loads = loads_;
    return job;
  }

  // Synchronous: all messages of this load are queued once run_playlist_load returns.
  std::vector<WorkerMsg> run(LoadJob job) {
    run_playlist_load(std::move(job));
    std::vector<WorkerMsg> messages;
    while (auto message = channel_.second.try_recv()) messages.push_back(std::move(*message));
    return messages;
  }

  Source m3u_link() const { return M3uUrlSource{server_.base_url() + "/list.m3u"}; }
  // Holds one number per download step: the body size for an M3U link, "0 0 0 0" for a file
  // import, and four numbers for a provider.
  std::filesystem::path sizes_file() const { return home_.data_dir() / ("sizes_" + std::to_string(kPlaylist) + ".txt"); }
  bool has_cache_file() const { return std::filesystem::exists(cache_path(kPlaylist)); }

  TempHome home_;
  fake::Provider server_;
  std::string m3u_body_ = kSmallM3u;
  std::atomic<int> m3u_requests_{0};
  std::pair<WorkerSender, WorkerReceiver> channel_ = WorkerChannel::open();
  // Given a function that always returns 0.0; the tests only check whether a deadline was set.
  WakerHandle waker_ = std::make_shared<Waker>([] { return 0.0; });
  ProgressHandle progress_ = std::make_shared<Progress>(waker_);
  LoadRegistryHandle loads_ = std::make_shared<LoadRegistry>();
};

}  // namespace

// An age of exactly 43200 seconds is still fresh, while 43201 is stale. A fetched_at later than
// now is never stale, and the extreme values must not wrap into the opposite answer.
TEST(CatalogIsStale, LimitIsTwelveHours) {
  EXPECT_FALSE(catalog_is_stale(1000, 1000 + 43200));
  EXPECT_TRUE(catalog_is_stale(1000, 1000 + 43201));
  EXPECT_FALSE(catalog_is_stale(5000, 1000));  // from the future
  EXPECT_TRUE(catalog_is_stale(INT64_MIN, INT64_MAX));
  EXPECT_FALSE(catalog_is_stale(INT64_MAX, INT64_MIN));
}

// An age of 43000 seconds is under the limit, so there is one cached message, no download, and a
// deadline left on the waker.
TEST_F(PlaylistLoaderTest, FreshCacheIsSentAloneWithoutAnyDownload) {
  ASSERT_TRUE(write_catalog_cache(kPlaylist, cached_catalog(unix_now() - 43000)));
  const auto messages = run(make_job(m3u_link(), /*use_cache=*/true));
  ASSERT_EQ(messages.size(), 1u);
  const auto& loaded = as_catalog(messages[0]);
  EXPECT_TRUE(loaded.from_cache);
  EXPECT_FALSE(loaded.refresh_follows);
  EXPECT_EQ(loaded.playlist_id, kPlaylist);
  EXPECT_EQ(live_names(loaded), std::vector<std::string>{"Cached"});
  EXPECT_EQ(loaded.catalog.value()->live.items[0].search_key, "cached");
  EXPECT_EQ(m3u_requests_, 0);
  EXPECT_TRUE(waker_->take_deadline().has_value());
}

// An age of 43300 is over the limit, so the cached message says a refresh follows. The fresh one
// carries the same load_seq and replaces the cache with two live items.
TEST_F(PlaylistLoaderTest, StaleCacheIsFollowedByAFreshLoad) {
  ASSERT_TRUE(write_catalog_cache(kPlaylist, cached_catalog(unix_now() - 43300)));
  LoadJob job = make_job(m3u_link(), /*use_cache=*/true);
  const uint64_t seq = job.load_seq;
  const auto messages = run(std::move(job));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(as_catalog(messages[0]).from_cache);
  EXPECT_TRUE(as_catalog(messages[0]).refresh_follows);
  const auto& fresh = as_catalog(messages[1]);
  EXPECT_FALSE(fresh.from_cache);
  EXPECT_FALSE(fresh.refresh_follows);
  EXPECT_EQ(fresh.load_seq, seq);
  EXPECT_EQ(live_names(fresh), (std::vector<std::string>{"One", "Two"}));
  EXPECT_EQ(m3u_requests_, 1);
  // The fresh result replaced the cache.
  const auto cache = load_catalog_cache(kPlaylist);
  ASSERT_TRUE(cache.has_value());
  EXPECT_EQ(cache->live.items.size(), 2u);
}

// Without auto_refresh, a stale cache gives one message and no download.
TEST_F(PlaylistLoaderTest, StaleCacheWithoutAutomaticRefreshIsAllThereIs) {
  ASSERT_TRUE(write_catalog_cache(kPlaylist, cached_catalog(unix_now() - 50000)));
  const auto messages = run(make_job(m3u_link(), /*use_cache=*/true, /*auto_refresh=*/false));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_FALSE(as_catalog(messages[0]).refresh_follows);
  EXPECT_EQ(m3u_requests_, 0);
}

// The cache is stale and the file exists, but a file source still gives only the cached message.
TEST_F(PlaylistLoaderTest, FilePlaylistsAreNeverRefreshedFromTheCache) {
  ASSERT_TRUE(write_catalog_cache(kPlaylist, cached_catalog(unix_now() - 50000)));
  const std::filesystem::path file = home_.path() / "list.m3u";
  std::ofstream(file) << kSmallM3u;
  const auto messages = run(make_job(M3uFileSource{file.string()}, /*use_cache=*/true));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(as_catalog(messages[0]).from_cache);
  EXPECT_FALSE(as_catalog(messages[0]).refresh_follows);
}

TEST_F(PlaylistLoaderTest, UnusableCacheLeadsToAFreshLoad) {
  std::filesystem::create_directories(cache_path(kPlaylist).parent_path());
  // The cache file is cut off mid-JSON, so it reads as no cache and only a fresh message is sent.
  std::ofstream(cache_path(kPlaylist)) << "{\"live\":";
  const auto messages = run(make_job(m3u_link(), /*use_cache=*/true));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_FALSE(as_catalog(messages[0]).from_cache);
  EXPECT_EQ(live_names(as_catalog(messages[0])), (std::vector<std::string>{"One", "Two"}));
}

// One "Playlist" step remains. Its total is the length the server announces, and the sizes file
// records the body size.
TEST_F(PlaylistLoaderTest, M3uDownloadShowsOneStepAndWritesItsSize) {
  const auto messages = run(make_job(m3u_link()));
  ASSERT_EQ(messages.size(), 1u);
  const auto& loaded = as_catalog(messages[0]);
  ASSERT_TRUE(loaded.catalog.ok());
  EXPECT_EQ(loaded.catalog.value()->movies.items.size(), 1u);

  const auto steps = progress_->snapshot();
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].label, "Playlist");
  EXPECT_EQ(steps[0].state, StepState::Done);
  EXPECT_EQ(steps[0].message, "3 items");
  EXPECT_EQ(steps[0].total, kSmallM3u.size());  // announced by the server
  EXPECT_EQ(read_file(sizes_file()), std::to_string(kSmallM3u.size()));
  EXPECT_TRUE(has_cache_file());
}

TEST_F(PlaylistLoaderTest, ItemCountUsesThousandsSeparators) {
  m3u_body_ = "#EXTM3U\n";
  // 2000 entries, so the count message must read "2,000 items".
  for (int i = 0; i < 2000; ++i) m3u_body_ += "#EXTINF:-1,Channel\nhttp://streams/" + std::to_string(i) + "\n";
  run(make_job(m3u_link()));
  EXPECT_EQ(progress_->snapshot().at(0).message, "2,000 items");
  EXPECT_EQ(read_file(sizes_file()), std::to_string(m3u_body_.size()));
}

// The earlier sizes file says 4096 and has mode 0644. A chunked answer announces no length, so
// 4096 stays the step total; afterwards the file holds the new size with mode 0600.
TEST_F(PlaylistLoaderTest, LastGoodSizeBecomesTheExpectedSize) {
  std::filesystem::create_directories(home_.data_dir());
  std::ofstream(sizes_file()) << "4096";
  std::filesystem::permissions(sizes_file(), std::filesystem::perms(0644));
  server_.set_route("/nolength.m3u", [this](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("audio/x-mpegurl", [this](size_t, httplib::DataSink& sink) {
      sink.write(m3u_body_.data(), m3u_body_.size());
      sink.done();
      return true;
    });
  });
  // The server announces nothing, so the total read from the file stays.
  run(make_job(M3uUrlSource{server_.base_url() + "/nolength.m3u"}));
  EXPECT_EQ(progress_->snapshot().at(0).total, 4096u);
  EXPECT_EQ(read_file(sizes_file()), std::to_string(kSmallM3u.size()));
  // Replaced whole and private, whatever mode the earlier file had.
  struct stat info {};
  ASSERT_EQ(stat(sizes_file().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A 404 gives the text shown and a Failed step, and neither the cache nor the sizes file is
// created.
TEST_F(PlaylistLoaderTest, FailedDownloadReportsAndWritesNothing) {
  const auto messages = run(make_job(M3uUrlSource{server_.base_url() + "/missing.m3u"}));
  ASSERT_EQ(messages.size(), 1u);
  const auto& loaded = as_catalog(messages[0]);
  ASSERT_FALSE(loaded.catalog.ok());
  EXPECT_EQ(loaded.catalog.error(),
            "Nothing was found at that address (HTTP 404). Check the address with your provider.");
  EXPECT_FALSE(loaded.from_cache);
  const auto steps = progress_->snapshot();
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].state, StepState::Failed);
  EXPECT_EQ(steps[0].message, "Couldn't download");
  EXPECT_FALSE(has_cache_file());
  EXPECT_FALSE(std::filesystem::exists(sizes_file()));
}

TEST_F(PlaylistLoaderTest, EmptyPlaylistKeepsTheEarlierFiles) {
  ASSERT_TRUE(write_catalog_cache(kPlaylist, cached_catalog(unix_now())));
  std::ofstream(sizes_file()) << "123";
  // The only entry's address is not a link, so nothing is imported; the earlier cache and the
  // sizes file "123" are kept.
  m3u_body_ = "#EXTM3U\n#EXTINF:-1,No address\nnot-a-link\n";
  const auto messages = run(make_job(m3u_link()));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(as_catalog(messages[0]).catalog.error(),
            "The playlist loaded, but it doesn't contain any channels or videos.");
  EXPECT_EQ(read_file(sizes_file()), "123");
  ASSERT_TRUE(load_catalog_cache(kPlaylist).has_value());
  EXPECT_EQ(load_catalog_cache(kPlaylist)->live.items[0].name, "Cached");
}

TEST_F(PlaylistLoaderTest, M3uFileIsReadRepairedAndImportedWithoutSteps) {
  const std::filesystem::path file = home_.path() / "list.m3u";
  // The leading bytes and CRLF line ends are read through, and the stray byte after "Caf" comes
  // back as the three bytes expected below.
  std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:-1,Caf\xE9\r\nhttp://streams/1\r\n";
  const auto messages = run(make_job(M3uFileSource{file.string()}));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(live_names(as_catalog(messages[0])), std::vector<std::string>{"Caf\xEF\xBF\xBD"});
  // A file import marks no step, so every step stays Waiting, and it writes four zeros as sizes.
  for (const ProgressStep& step : progress_->snapshot()) EXPECT_EQ(step.state, StepState::Waiting);
  EXPECT_EQ(read_file(sizes_file()), "0 0 0 0");
}

// Only a regular file, also one reached through a link, is read; anything else is refused at once with
// its reason: a named pipe without a writer does not hold the load, a device is not read without end.
TEST_F(PlaylistLoaderTest, OnlyARegularFileIsReadAndAnythingElseIsRefusedAtOnce) {
  const std::filesystem::path file = home_.path() / "list.m3u";
  const std::filesystem::path pipe = home_.path() / "pipe.m3u";
  write_file(file, kSmallM3u);
  // mkfifo must succeed, or the pipe cases would test a missing file instead.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_symlink(file, home_.path() / "link.m3u");
  std::filesystem::create_symlink(pipe, home_.path() / "link-to-pipe.m3u");
  struct Case {
    std::filesystem::path path;
    std::string error;  // none: the file's catalogue
  };
  const Case cases[] = {
      {file, ""},
      {home_.path() / "link.m3u", ""},
      {home_.path() / "nope.m3u", "Couldn't open the playlist file: No such file or directory"},
      {home_.path(), "Couldn't open the playlist file: Is a directory"},
      {pipe, "Couldn't open the playlist file: Is a named pipe, not a file"},
      {home_.path() / "link-to-pipe.m3u", "Couldn't open the playlist file: Is a named pipe, not a file"},
      {"/dev/zero", "Couldn't open the playlist file: Is a device, not a file"},
      {"/dev/null", "Couldn't open the playlist file: Is a device, not a file"},
  };
  for (const Case& test : cases) {
    std::vector<WorkerMsg> messages;
    open_beside_a_pipe(test.path, [&] { messages = run(make_job(M3uFileSource{test.path.string()})); });
    ASSERT_EQ(messages.size(), 1u) << test.path;
    const auto& loaded = as_catalog(messages[0]);
    if (test.error.empty()) {
      ASSERT_TRUE(loaded.catalog.ok()) << test.path << ": " << loaded.catalog.error();
      EXPECT_EQ(live_names(loaded), (std::vector<std::string>{"One", "Two"})) << test.path;
      continue;
    }
    ASSERT_FALSE(loaded.catalog.ok()) << test.path;
    EXPECT_EQ(loaded.catalog.error(), test.error) << test.path;
  }
  // The good cases come first; the refused paths after them leave their two-item cache untouched.
  EXPECT_EQ(load_catalog_cache(kPlaylist)->live.items.size(), 2u);  // as the good ones wrote it
}

TEST(ReadPlaylistFile, ReadsAtMostTheDownloadLimit) {
  TempHome home;
  const std::filesystem::path file = home.path() / "list.m3u";
  std::ofstream(file, std::ios::binary) << "0123456789";
  // The second argument caps the read: with 4, only "0123" is returned out of ten bytes.
  EXPECT_EQ(read_playlist_file(file.string(), 4).value(), "0123");
  EXPECT_EQ(read_playlist_file(file.string()).value(), "0123456789");
}

TEST(ReadPlaylistFile, ReadsWholeFilesOfAnySizeAndFilesWithoutOne) {
  TempHome home;
  const std::filesystem::path file = home.path() / "big.m3u";
  // 1 MiB plus 4099 bytes in a repeating a-to-z pattern, so any lost or reordered block changes
  // the result.
  std::string bytes((1 << 20) + 4099, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
  std::ofstream(file, std::ios::binary) << bytes;
  EXPECT_EQ(read_playlist_file(file.string()).value(), bytes);
  // Files of /proc announce no size, yet have text.
  const std::string status = read_playlist_file("/proc/self/status").value();
  EXPECT_TRUE(status.starts_with("Name:")) << status.substr(0, 40);
}

// The account message comes first, and it shares its load_seq with the catalogue that follows.
TEST_F(PlaylistLoaderTest, ProviderLoadSendsTheAccountFirst) {
  server_.set_catalogue(fake::Catalogue{});
  const auto messages = run(make_job(XtreamSource{server_.base_url(), "user", "pass"}));
  ASSERT_EQ(messages.size(), 2u);
  const auto* account = std::get_if<worker::AccountChecked>(&messages[0]);
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(account->playlist_id, kPlaylist);
  EXPECT_EQ(account->account.status, "Active");
  const auto& loaded = as_catalog(messages[1]);
  ASSERT_TRUE(loaded.catalog.ok());
  EXPECT_EQ(loaded.catalog.value()->live.items.size(), 3u);
  EXPECT_EQ(account->load_seq, loaded.load_seq);

  // Four numbers, the account check's first and 0.
  const std::string sizes = read_file(sizes_file());
  ASSERT_TRUE(sizes.starts_with("0 ")) << sizes;
  // Three spaces mean four numbers in the sizes file.
  EXPECT_EQ(std::count(sizes.begin(), sizes.end(), ' '), 3);
  EXPECT_TRUE(has_cache_file());
}

TEST_F(PlaylistLoaderTest, RefusedProviderLoginIsTheOnlyMessage) {
  server_.set_catalogue(fake::Catalogue{});
  const XtreamSource wrong{server_.base_url(), "user", "wrong"};
  Progress scratch;
  // The expected text comes from XtreamClient itself, using a scratch Progress, so the test does
  // not repeat the wording.
  const auto expected = XtreamClient(wrong.server, wrong.username, wrong.password).sync(scratch);
  ASSERT_FALSE(expected.ok());

  const auto messages = run(make_job(wrong));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(as_catalog(messages[0]).catalog.error(), expected.error());
  EXPECT_FALSE(has_cache_file());
}

// The account is still reported, but an empty catalogue gives the empty-playlist error and keeps
// the earlier cache; no sizes are written.
TEST_F(PlaylistLoaderTest, EmptyProviderCatalogueStillReportsTheAccount) {
  server_.set_catalogue(fake::Catalogue{.live = 0, .movies = 0, .series = 0});
  ASSERT_TRUE(write_catalog_cache(kPlaylist, cached_catalog(unix_now())));
  const auto messages = run(make_job(XtreamSource{server_.base_url(), "user", "pass"}));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<worker::AccountChecked>(messages[0]));
  EXPECT_EQ(as_catalog(messages[1]).catalog.error(),
            "The playlist loaded, but it doesn't contain any channels or videos.");
  EXPECT_EQ(load_catalog_cache(kPlaylist)->live.items[0].name, "Cached");
  EXPECT_FALSE(std::filesystem::exists(sizes_file()));
}

// A link carrying username and password loads through the provider, so the M3U route is never
// asked and all four steps stay.
TEST_F(PlaylistLoaderTest, ProviderLinkLoadsThroughTheProvider) {
  server_.set_catalogue(fake::Catalogue{});
  const auto messages =
      run(make_job(M3uUrlSource{server_.base_url() + "/get.php?username=user&password=pass&type=m3u_plus"}));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<worker::AccountChecked>(messages[0]));
  EXPECT_EQ(as_catalog(messages[1]).catalog.value()->live.items.size(), 3u);
  EXPECT_EQ(m3u_requests_, 0);
  EXPECT_EQ(progress_->snapshot().size(), 4u);
}

// With a refused login, the same link is downloaded as a plain M3U, which leaves one "Playlist"
// step and only a catalogue message.
TEST_F(PlaylistLoaderTest, ProviderLinkFallsBackToTheM3uAfterARefusedLogin) {
  server_.set_catalogue(fake::Catalogue{});
  const auto messages =
      run(make_job(M3uUrlSource{server_.base_url() + "/get.php?username=user&password=wrong&type=m3u_plus"}));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(live_names(as_catalog(messages[0])), (std::vector<std::string>{"One", "Two"}));
  EXPECT_EQ(m3u_requests_, 1);
  const auto steps = progress_->snapshot();
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].label, "Playlist");
  EXPECT_EQ(steps[0].state, StepState::Done);
}

TEST_F(PlaylistLoaderTest, OutdatedLoadsWriteNoFiles) {
  // Superseded by a newer load of the same playlist (a file, which has no download to stop).
  const std::filesystem::path file = home_.path() / "list.m3u";
  write_file(file, kSmallM3u);
  LoadJob superseded = make_job(M3uFileSource{file.string()});
  const uint64_t seq = superseded.load_seq;
  // Begins a newer load after the job got its number, so the job runs as outdated.
  loads_->begin_load(kPlaylist);
  const auto messages = run(std::move(superseded));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(as_catalog(messages[0]).catalog.ok());  // still reported, with its own number
  EXPECT_EQ(as_catalog(messages[0]).load_seq, seq);
  EXPECT_FALSE(has_cache_file());
  EXPECT_FALSE(std::filesystem::exists(sizes_file()));

  // The playlist was edited or removed while its load ran.
  LoadJob edited = make_job(m3u_link());
  // Marked edited after the job began, so its result must not be written.
  loads_->playlist_edited(kPlaylist);
  run(std::move(edited));
  LoadJob removed = make_job(m3u_link());
  loads_->playlist_removed(kPlaylist);
  run(std::move(removed));
  EXPECT_FALSE(has_cache_file());
  EXPECT_FALSE(std::filesystem::exists(sizes_file()));

  // The newest load of an existing playlist writes.
  run(make_job(m3u_link()));
  EXPECT_TRUE(has_cache_file());
}

// A load the application left while its lists never end (a load of another playlist began, its source
// was edited, or it was removed) stops every download and ends with the stopped text, also when only a
// series list was still coming (never a success with an empty section); through a provider link, the
// link is then not downloaded as a plain playlist. Nothing is written.
TEST_F(PlaylistLoaderTest, ALeftLoadStopsItsDownloadsAndEnds) {
  const std::vector<const char*> all_lists = {"get_live_streams", "get_vod_streams", "get_series"};
  const struct {
    const char* what;
    bool through_link;
    std::vector<const char*> lists;  // the endless ones
    std::function<void(LoadRegistry&)> leave;
  } cases[] = {
      {"another playlist's load", false, all_lists, [](LoadRegistry& loads) { loads.begin_load(kPlaylist + 1); }},
      {"an edit", true, all_lists, [](LoadRegistry& loads) { loads.playlist_edited(kPlaylist); }},
      {"a removal", false, all_lists, [](LoadRegistry& loads) { loads.playlist_removed(kPlaylist); }},
      {"another playlist's load, series coming", false, {"get_series"},
       [](LoadRegistry& loads) { loads.begin_load(kPlaylist + 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto& lists = c.lists;
    // Declared before the provider, so the provider is destroyed first and the jthread is joined
    // afterwards.
    std::optional<std::jthread> loader;  // joined after the provider below has stopped, should it run on
    fake::Provider provider;
    // Each named list arrives in small slow pieces that never end, so the load stays inside those
    // downloads until it is left.
    for (const char* list : lists) provider.set_fault(list, fake::Fault{.slow_piece = 256, .slow_pause = 10ms, .endless = true});
    std::atomic<int> m3u_requests{0};
    provider.set_route("/get.php", [&](const httplib::Request&, httplib::Response& response) {
      ++m3u_requests;
      response.set_content(kSmallM3u, "audio/x-mpegurl");
    });
    const Source source = c.through_link ? Source(M3uUrlSource{provider.base_url() + "/get.php?username=user&password=pass"})
                                         : Source(XtreamSource{provider.base_url(), "user", "pass"});
    // The job is made on this thread, so progress_ is reset and the load registered before the
    // loader starts.
    loader.emplace([job = make_job(source)]() mutable { run_playlist_load(std::move(job)); });
    ASSERT_TRUE(wait_until(
        [&] {
          const auto asked = provider.requested_actions();
          const auto steps = progress_->snapshot();
          // Every endless list is coming, and every other section has arrived.
          return std::all_of(lists.begin(), lists.end(),
                             [&](const char* list) { return std::find(asked.begin(), asked.end(), list) != asked.end(); }) &&
                 (lists.size() == all_lists.size() ||
                  (steps[kLiveStep].state == StepState::Done && steps[kMoviesStep].state == StepState::Done));
        },
        60s));
    // Leaving happens only once every endless list has been requested, so the stop must come from
    // inside running downloads.
    c.leave(*loads_);
    std::optional<worker::CatalogLoaded> answer;
    ASSERT_TRUE(wait_until(
        [&] {
          // AccountChecked and any other messages are skipped until the single CatalogLoaded
          // arrives.
          while (auto message = channel_.second.try_recv())
            if (auto* loaded = std::get_if<worker::CatalogLoaded>(&*message)) answer = std::move(*loaded);
          return answer.has_value();
        },
        60s))
        << "the left load still runs";
    EXPECT_FALSE(answer->catalog.ok());
    if (!answer->catalog.ok()) {
      EXPECT_EQ(answer->catalog.error(), kDownloadStopped);
    }
    // Each endless answer must be given up by the loader, one for each list in the case.
    EXPECT_TRUE(wait_until([&] { return provider.abandoned_answers() == static_cast<int>(lists.size()); }, 60s))
        << provider.abandoned_answers();
    // Also for the link case: after the stop, the link is not tried as a plain M3U.
    EXPECT_EQ(m3u_requests, 0);
    EXPECT_FALSE(has_cache_file());
  }
}

namespace {
// Converts to a text by throwing: leaves a Source without a value, so the load body fails inside.
struct ThrowingText {
  operator std::string() const { throw std::runtime_error("broken source"); }  // NOLINT
};
}  // namespace

TEST_F(PlaylistLoaderTest, ExceptionInsideTheLoadEndsItWithAMessage) {
  LoadJob job = make_job(m3u_link());
  try {
    // The conversion throws while emplacing, so the variant is left valueless and the loader fails
    // on its own source.
    job.source.emplace<M3uUrlSource>(ThrowingText{});
  } catch (const std::runtime_error&) {
  }
  ASSERT_TRUE(job.source.valueless_by_exception());
  const auto messages = run(std::move(job));
  ASSERT_EQ(messages.size(), 1u);
  const std::string& error = as_catalog(messages[0]).catalog.error();
  // The reason inside the parentheses must not be empty.
  EXPECT_TRUE(error.starts_with("The playlist couldn't be loaded (")) << error;
  EXPECT_TRUE(error.ends_with(").")) << error;
  EXPECT_GT(error.size(), std::string("The playlist couldn't be loaded ().").size());
  EXPECT_FALSE(has_cache_file());
}

// The program closes while a large catalogue's cache is being written and stops the write at once: the
// earlier cache file stays as it was, no temporary file is left, and no load size is written.
TEST_F(PlaylistLoaderTest, AWriteStoppedByTheCloseLeavesTheEarlierFilesAndNoTemporary) {
  ASSERT_TRUE(write_catalog_cache(kPlaylist, cached_catalog(unix_now())));
  const std::filesystem::path file = home_.path() / "big.m3u";
  // 100,000 entries, so the cache write lasts long enough for its temporary file to be seen.
  write_file(file, make_m3u_sample(100'000));
  std::thread loader([job = make_job(M3uFileSource{file.string()})]() mutable { run_playlist_load(std::move(job)); });
  const bool writing = wait_for_temporary_file(cache_folder(), std::chrono::seconds(120));
  // close is called while the temporary file exists and must report success, with the temporary
  // removed by the time it returns.
  EXPECT_TRUE(loads_->close(std::chrono::milliseconds(0), std::chrono::seconds(60)));
  EXPECT_TRUE(temporary_files_in(cache_folder()).empty());
  loader.join();
  // Checked after the join, so the thread is joined even when no write was seen.
  ASSERT_TRUE(writing) << "the cache was never written";
  const auto cache = load_catalog_cache(kPlaylist);
  ASSERT_TRUE(cache.has_value());
  EXPECT_EQ(cache->live.items.size(), 1u);
  EXPECT_EQ(cache->live.items[0].name, "Cached");
  EXPECT_FALSE(std::filesystem::exists(sizes_file()));
}
