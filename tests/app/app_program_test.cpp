// The test variant of the program under X against the fake provider: the active playlist loads at
// start, its catalogue and load sizes are cached, the account is stored, a second start shows the
// cached catalogue without asking the provider, and SIGTERM saves and exits cleanly, also while jobs
// or a stream are still running.
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/protection.hpp"
#include "store/data_folder.hpp"
#include "store/model.hpp"
#include "store/store.hpp"
#include "support/fake_provider.hpp"
#include "support/fake_services.hpp"
#include "support/program_runner.hpp"
#include "support/screen_tour.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"
#include "support/test_images.hpp"
#include "support/test_media.hpp"
#include "support/wait_until.hpp"

namespace {

using namespace std::chrono_literals;

// Watches one file for being opened and closed without writing: the sign that a reader went through it.
class ReadWatch {
 public:
  explicit ReadWatch(const std::filesystem::path& file) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) inotify_add_watch(fd_, file.c_str(), IN_CLOSE_NOWRITE);
  }
  ~ReadWatch() {
    if (fd_ >= 0) close(fd_);
  }
  ReadWatch(const ReadWatch&) = delete;
  ReadWatch& operator=(const ReadWatch&) = delete;

  bool wait(std::chrono::seconds limit) {
    if (fd_ < 0) return false;
    pollfd ready{fd_, POLLIN, 0};
    return poll(&ready, 1, static_cast<int>(std::chrono::milliseconds(limit).count())) == 1;
  }

 private:
  int fd_;
};

}  // namespace

// ctest: alone
TEST(AppProgram, LoadsCachesAndReusesTheActiveProviderPlaylist) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  TempHome home;
  fake::Provider provider;
  fake::Catalogue catalogue;
  catalogue.live = 12;
  catalogue.movies = 5;
  catalogue.series = 4;
  catalogue.image_origin = provider.base_url();
  provider.set_catalogue(catalogue);
  // The posters Home draws are asked of the provider: the sign that the window shows a catalogue.
  auto pictures_asked = std::make_shared<std::atomic<int>>(0);
  for (size_t i = 0; i < catalogue.movies; ++i) {
    provider.set_route("/posters/" + std::to_string(fake::kMovieIdBase + i) + ".jpg",
                       [pictures_asked](const httplib::Request&, httplib::Response& response) {
                         ++*pictures_asked;
                         response.status = 404;
                       });
  }

  Store store;
  store.playlists = {Playlist{1, "Fake", XtreamSource{provider.base_url(), "user", "pass"}, 1, std::nullopt}};
  store.active = 1;
  ASSERT_TRUE(save_library(store).ok());

  const auto cache_file = cache_path(1);
  const auto sizes_file = data_dir() / "sizes_1.txt";
  {
    ProgramRunner program({});
    ASSERT_TRUE(program.wait_for_window(60s).has_value());
    EXPECT_TRUE(
        wait_until([&] { return std::filesystem::exists(cache_file) && std::filesystem::exists(sizes_file); }, 60s));
    EXPECT_EQ(program.stop(SIGTERM, 30s), 0);
  }
  Store saved = Store::load();
  ASSERT_EQ(saved.playlists.size(), 1u);
  ASSERT_TRUE(saved.playlists[0].account.has_value());
  EXPECT_EQ(saved.playlists[0].account->status, "Active");
  EXPECT_EQ(saved.active, 1u);
  EXPECT_FALSE(saved.device_secret.empty());  // made for the pairing poll at start

  const size_t requests = provider.requested_actions().size();
  EXPECT_GE(requests, 4u);
  {
    // The second start reads the cache; only after that has happened does "no request" mean anything.
    ReadWatch cache_read(cache_file);
    const int pictures_before = pictures_asked->load();
    ProgramRunner program({});
    ASSERT_TRUE(program.wait_for_window(60s).has_value());
    ASSERT_TRUE(cache_read.wait(60s)) << "the cached catalogue was never read";
    // A rejected cache would send the loader to the provider, and only the catalogue it downloaded
    // would be shown: once the window has drawn a catalogue's posters, such requests have been served.
    ASSERT_TRUE(wait_until([&] { return pictures_asked->load() > pictures_before; }, 60s))
        << "the window never drew the cached catalogue's posters";
    EXPECT_EQ(program.stop(SIGTERM, 30s), 0);
  }
  EXPECT_EQ(provider.requested_actions().size(), requests);
}

// A run killed in the middle of a save, or while a player had a stream, leaves copies of the login
// behind: the next start removes them, and nothing else.
TEST(AppProgram, AStartRemovesWhatACrashedRunLeftBehind) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  TempHome home;
  auto plant = [](const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "left behind";
  };
  const auto hand_over = [&](pid_t run, const std::string& random) {
    return home.path() / "tmp" / ("kaldora-view-" + std::to_string(run) + "-" + random) / "stream-1.m3u";
  };
  const auto key_folder = storage_key_path()->parent_path();
  const std::vector<std::filesystem::path> leftovers = {data_dir() / "library.json.tmp-Ab12Cd",
                                                        cache_folder() / "playlist-1.json.tmp-Ef34Gh",
                                                        key_folder / "storage.key.tmp-Qr90St",
                                                        hand_over(ended_process_id(), "Ij56Kl")};
  // The data folder and the key's folder may hold files of other kinds: only the program's own leftovers go.
  const std::vector<std::filesystem::path> kept = {data_dir() / "notes.txt", data_dir() / "report.tmp-2024ab",
                                                   hand_over(getpid(), "Mn78Op"),
                                                   key_folder / "notes.txt.tmp-Uv12Wx"};
  for (const auto& file : leftovers) plant(file);
  for (const auto& file : kept) plant(file);
  ProgramRunner program({});
  ASSERT_TRUE(program.wait_for_window(60s).has_value());
  for (const auto& file : leftovers) EXPECT_FALSE(std::filesystem::exists(file)) << file;
  EXPECT_FALSE(std::filesystem::exists(leftovers.back().parent_path()));
  for (const auto& file : kept) EXPECT_TRUE(std::filesystem::exists(file)) << file;
  EXPECT_EQ(program.stop(SIGTERM, 30s), 0);
}

// Tests run side by side each give the test variant their own services: it registers and checks for
// updates where its environment says, not on the built-in ports.
TEST(AppProgram, TestVariantFindsItsServicesWhereTheEnvironmentSays) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  TempHome home;
  fake::FakeServices services;
  ProgramRunner program({{"KALDORA_TEST_PAIRING_ORIGIN", services.origin()},
                         {"KALDORA_TEST_UPDATE_FEED", services.feed_url()}});
  ASSERT_TRUE(program.wait_for_window(60s).has_value());
  EXPECT_TRUE(wait_until([&] { return !services.requests_to("/api/tv/register").empty(); }, 60s));
  EXPECT_TRUE(wait_until([&] { return !services.requests_to("/updates/version.json").empty(); }, 60s));
  EXPECT_EQ(program.stop(SIGTERM, 30s), 0);
}

// Closing while jobs still run: a load that has just failed on an unreadable account answer, a load
// whose catalogue still trickles in, and posters still on their way. Detached jobs, the image
// threads, the signal thread, the player and the window system all meet at exit; every start must end
// with status 0 and no crash, whatever the moment of the close.
TEST(AppProgram, ClosesCleanlyWhileJobsAreStillRunning) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  TempHome home;
  fake::Provider unreadable;
  unreadable.set_action_body("", "\x01\x02 not an answer");
  fake::Provider slow;
  fake::Catalogue catalogue;
  catalogue.live = 300;
  slow.set_catalogue(catalogue);
  fake::Fault trickle;
  trickle.slow_piece = 256;
  trickle.slow_pause = 10ms;
  slow.set_fault("get_live_streams", trickle);
  // Home shows the top-rated movies' posters at once; each comes from the provider's own port.
  fake::Provider posters;
  fake::Catalogue small;
  small.movies = 12;
  posters.set_catalogue(small);
  std::string movies = posters.body_of("get_vod_streams");
  const std::string fixed_host = "http://127.0.0.1/posters/";
  for (size_t at = movies.find(fixed_host); at != std::string::npos; at = movies.find(fixed_host, at))
    movies.replace(at, fixed_host.size(), posters.base_url() + "/posters/");
  posters.set_action_body("get_vod_streams", movies);
  // Each poster comes a small piece at a time, so that its fetch is still running at the close.
  // Shared with the server's threads, which may outlive this test's locals by a piece.
  const auto picture = std::make_shared<const std::string>(test_images::png(test_images::gradient(160, 160)));
  const auto poster_requests = std::make_shared<std::atomic<int>>(0);
  for (size_t i = 0; i < small.movies; ++i)
    posters.set_route("/posters/" + std::to_string(fake::kMovieIdBase + i) + ".jpg",
                      [poster_requests, picture](const httplib::Request&, httplib::Response& response) {
                        ++*poster_requests;
                        response.set_content_provider(
                            picture->size(), "image/png",
                            [picture](size_t offset, size_t length, httplib::DataSink& sink) {
                              std::this_thread::sleep_for(60ms);
                              return sink.write(picture->data() + offset, std::min<size_t>(length, 128));
                            });
                      });

  // A large catalogue, whose cache file takes a while to write after the catalogue is shown.
  fake::Provider large;
  fake::Catalogue many;
  many.live = 100'000;
  large.set_catalogue(many);

  enum class Moment { AtOnce, AfterPosters, WhileCacheIsWritten };
  struct Case {
    const char* what;
    const fake::Provider& provider;
    Moment close;  // what the close waits for: the first poster request, or the cache write's temporary
  };
  const std::vector<Case> cases = {{"a load that has just failed", unreadable, Moment::AtOnce},
                                   {"a load still running", slow, Moment::AtOnce},
                                   {"posters still coming", posters, Moment::AfterPosters},
                                   {"a cache being written", large, Moment::WhileCacheIsWritten}};
  constexpr int kStartsPerCase = 3;
  for (const Case& with : cases) {
    for (int start = 0; start < kStartsPerCase; ++start) {
      SCOPED_TRACE(std::string(with.what) + ", start " + std::to_string(start));
      std::filesystem::remove_all(data_dir());
      Store store;
      store.playlists = {
          Playlist{1, "Fake", XtreamSource{with.provider.base_url(), "user", "pass"}, 1, std::nullopt}};
      store.active = 1;
      ASSERT_TRUE(save_library(store).ok());
      *poster_requests = 0;
      ProgramRunner program({});
      ASSERT_TRUE(program.wait_for_window(60s).has_value());
      if (with.close == Moment::AfterPosters) {
        EXPECT_TRUE(wait_until([&] { return *poster_requests > 0; }, 60s));
      } else if (with.close == Moment::WhileCacheIsWritten) {
        EXPECT_TRUE(wait_for_temporary_file(cache_folder(), 120s));
      }
      // Close at a different moment each time.
      std::this_thread::sleep_for(std::chrono::milliseconds(150 * start));
      EXPECT_EQ(program.stop(SIGTERM, 30s), 0);
      // Nothing is left half written, and the library was saved.
      EXPECT_EQ(temporary_files_in(data_dir()), std::vector<std::string>{});
      EXPECT_EQ(temporary_files_in(cache_folder()), std::vector<std::string>{});
      EXPECT_EQ(Store::load().playlists.size(), 1u);
    }
  }
}

// Closing while the built-in player shows a live channel: the player's threads, its render context
// and the window are shut down in turn.
TEST(AppProgram, ClosesCleanlyWhileAStreamPlays) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  fake::Provider provider;
  fake::Catalogue catalogue;
  catalogue.live = 3;
  provider.set_catalogue(catalogue);
  MediaServer media;
  const std::string endless = media.url("/live.ts");
  for (size_t i = 0; i < catalogue.live; ++i)
    provider.set_route("/live/user/pass/" + std::to_string(fake::kLiveIdBase + i) + ".ts",
                       [endless](const httplib::Request&, httplib::Response& response) {
                         response.set_redirect(endless);
                       });
  constexpr int kLiveRowX = 120, kLiveRowY = 252;  // the sidebar's Live TV row
  ScreenTour tour(provider);
  ASSERT_TRUE(tour.wait_for_window(60s));
  ASSERT_TRUE(tour.wait_for_catalogue(60s));
  tour.click_at(kLiveRowX, kLiveRowY);
  tour.press_key("Down");
  tour.press_key("Return");
  const std::vector<PixelCheck> playing = {not_colour_at(640, 300, rgb_text(0x000000), "the video picture")};
  for (const std::string& failure : tour.look("closing-while-playing", playing, 30s)) ADD_FAILURE() << failure;
  EXPECT_EQ(tour.stop(SIGTERM, 30s), 0);
}
