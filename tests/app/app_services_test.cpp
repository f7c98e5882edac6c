// The program's own job launcher: every job runs its real body on a thread of its own and answers
// through the worker channel, followed by a repaint request.
#include "app/app_services.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "maker/pairing_client.hpp"
#include "store/data_folder.hpp"
#include "store/store.hpp"
#include "support/fake_provider.hpp"
#include "support/temp_home.hpp"

namespace {

// Each Inbox owns one channel and one waker. Messages and repaint requests from one group of jobs
// are never seen by another. Jobs send on the first end and the test polls the second.
struct Inbox {
  std::pair<WorkerSender, WorkerReceiver> ends = WorkerChannel::open();
  WakerHandle waker = std::make_shared<Waker>([] { return 5.0; });

  // Jobs get the sender and the shared waker, and the Inbox keeps the receiver, so it reads what
  // they send.
  JobEnv env() const { return JobEnv{ends.first, waker}; }

  // The first message of type T within 20 s.
  template <class T>
  std::optional<T> wait_for() {
    // The 20 s bound makes a job that never answers fail the test with an empty optional instead
    // of hanging it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
      // Messages of other types are drained and dropped on the way. A later wait_for for one of
      // them would not find it, so each test waits for answers in the order its jobs send them.
      while (std::optional<WorkerMsg> msg = ends.second.try_recv())
        if (auto* found = std::get_if<T>(&*msg)) return std::move(*found);
      // Sleeping 10 ms between empty polls keeps the wait from spinning.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

  // Whether a repaint is asked for within 20 s. The job sends its answer first and then asks, so the
  // answer can arrive a moment before the request.
  bool repaint_requested() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
      if (waker->take_deadline()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

}  // namespace

TEST(DefaultJobs, LoaderAndProviderJobsRunTheirRealBodies) {
  TempHome home;
  fake::Provider provider;
  // default_services() gives the launcher the program itself uses, so these jobs do real file and
  // HTTP work.
  const JobLauncher jobs = default_services().jobs;
  const XtreamSource login{provider.base_url(), "user", "pass"};

  Inbox loads;
  const std::string file = (home.path() / "tv.m3u").string();
  // A one-entry M3U in the temporary home: the loader must turn it into exactly one live item.
  std::ofstream(file) << "#EXTM3U\n#EXTINF:-1 group-title=\"News\",One\nhttp://tv.example/1.ts\n";
  LoadJobInput load;
  load.source = M3uFileSource{file};
  load.playlist_id = 4;
  // load_seq 9 must come back on CatalogLoaded, so the receiver can tell which load answered.
  load.load_seq = 9;
  jobs.load(load, loads.env());
  auto loaded = loads.wait_for<worker::CatalogLoaded>();
  ASSERT_TRUE(loaded);
  // On a failed load, the catalog's error text is printed with the assertion.
  ASSERT_TRUE(loaded->catalog.ok()) << loaded->catalog.error();
  EXPECT_EQ(loaded->catalog.value()->live.items.size(), 1u);
  EXPECT_EQ(loaded->load_seq, 9u);
  EXPECT_TRUE(loads.repaint_requested()) << "the answer asks for a repaint";

  Inbox details;
  // Each detail job gets its own XtreamClient for the fake provider. Playlist id 4 and the stream
  // id must be echoed back in the answer.
  jobs.guide(DetailJobInput{XtreamClient(login.server, login.username, login.password), 4, fake::kLiveIdBase}, details.env());
  auto guide = details.wait_for<worker::GuideReady>();
  ASSERT_TRUE(guide);
  EXPECT_EQ(guide->playlist_id, 4u);
  EXPECT_EQ(guide->stream_id, fake::kLiveIdBase);

  jobs.movie_info(DetailJobInput{XtreamClient(login.server, login.username, login.password), 4, fake::kMovieIdBase}, details.env());
  auto movie = details.wait_for<worker::MovieInfoReady>();
  ASSERT_TRUE(movie);
  EXPECT_EQ(movie->stream_id, fake::kMovieIdBase);

  jobs.series_info(DetailJobInput{XtreamClient(login.server, login.username, login.password), 4, fake::kSeriesIdBase}, details.env());
  auto series = details.wait_for<worker::SeriesInfoReady>();
  ASSERT_TRUE(series);
  EXPECT_EQ(series->series_id, fake::kSeriesIdBase);
  // At least three actions, because guide, movie info and series info each reach the provider. The
  // M3U load reads a local file.
  EXPECT_GE(provider.requested_actions().size(), 3u) << "the provider was asked";
}

TEST(DefaultJobs, OnlineJobsAnswerEvenWhenTheServicesCannotBeReached) {
  TempHome home;
  const JobLauncher jobs = default_services().jobs;
  Inbox inbox;
  // Even with no reachable service, the pairing job must answer with RemotePlaylistPolled.
  jobs.pairing(PairingJobInput{"secret", true}, inbox.env());
  EXPECT_TRUE(inbox.wait_for<worker::RemotePlaylistPolled>()) << "the pairing flag is always released";
  jobs.update_check(true, inbox.env());
  auto checked = inbox.wait_for<worker::UpdateChecked>();
  ASSERT_TRUE(checked);
  EXPECT_TRUE(checked->silent);
  jobs.installer(InstallerJobInput{UpdateInfo{"9.9.9", "http://127.0.0.1:1/setup.exe", ""},
                                   std::make_shared<DownloadProgress>()},
                 inbox.env());
  auto installer = inbox.wait_for<worker::InstallerReady>();
  ASSERT_TRUE(installer);
  EXPECT_FALSE(installer->path.ok());
}

TEST(DefaultServices, DeviceSecretsComeFromTheSecureSource) {
  // A secret must be at least 32 characters, all from kSecretAlphabet, and two calls must differ.
  const std::string secret = default_services().new_device_secret();
  EXPECT_GE(secret.size(), 32u);
  EXPECT_EQ(secret.find_first_not_of(kSecretAlphabet), std::string::npos);
  EXPECT_NE(secret, default_services().new_device_secret());
}

TEST(DefaultServices, SavingTheLibraryReportsAFailure) {
  TempHome home;
  AppServices services = default_services();
  Store store;
  store.next_id = 4;
  ASSERT_TRUE(services.save_store(store).ok());
  EXPECT_EQ(Store::load().next_id, 4u);
  // A folder in the library file's place cannot be replaced by a file.
  std::filesystem::remove(library_path());
  // A directory with content in the library file's place makes the next save fail, and save_store
  // must return that failure rather than ok.
  std::filesystem::create_directories(library_path() / "inside");
  EXPECT_FALSE(services.save_store(store).ok());
}
