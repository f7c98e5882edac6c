// A load that is still running when its playlist's source is edited, or the playlist removed, writes no
// cache file: the real loader against a slow in-process provider, started through the App.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/app_harness.hpp"
#include "store/catalog_cache.hpp"
#include "support/fake_provider.hpp"

namespace {

struct SlowLoad {
  fake::Provider provider;
  AppHarness h;
  std::pair<WorkerSender, WorkerReceiver> answers = WorkerChannel::open();
  App* app = nullptr;

  SlowLoad() {
    fake::Fault slow;
    slow.slow_piece = 64;
    slow.slow_pause = std::chrono::milliseconds(40);
    provider.set_fault("get_live_streams", slow);
    Store store;
    store.playlists = {Playlist{1, "Provider", XtreamSource{provider.base_url(), "user", "pass"}, 1, std::nullopt},
                       m3u_file_playlist(2)};
    store.active = 1;
    store.device_secret = "kept";
    AppServices services = h.services(store);
    JobLauncher real = default_services().jobs;
    // The first load runs for real and answers here; later ones are only recorded.
    services.jobs.load = [this, real_load = real.load](LoadJobInput request, JobEnv env) {
      h.loads.push_back(request);
      if (h.loads.size() > 1) return;
      env.tx = answers.first;
      real_load(std::move(request), std::move(env));
    };
    h.app = std::make_unique<App>(h.ctx, std::move(services));
    app = h.app.get();
  }

  // The running load's final answer; false when none came.
  bool wait_for_answer() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
      while (std::optional<WorkerMsg> msg = answers.second.try_recv())
        if (std::holds_alternative<worker::CatalogLoaded>(*msg)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

}  // namespace

TEST(SupersededLoad, ARunningLoadWritesItsCacheWhenNothingChanged) {
  SlowLoad s;
  ASSERT_TRUE(s.wait_for_answer());
  // The loader writes the cache file after it has sent the catalogue.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!load_catalog_cache(1) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(load_catalog_cache(1)) << "the unchanged playlist's load keeps its catalogue";
}

TEST(SupersededLoad, EditingTheSourceMeanwhileKeepsTheOldSourcesCatalogueOut) {
  SlowLoad s;
  PlaylistForm form;
  form.mode = FormMode::Login;
  form.server = "http://tv.example:8080";
  form.username = "other";
  form.password = "pass";
  form.editing = 1;
  s.app->dialogs.form = form;
  s.app->submit_playlist_form();
  ASSERT_EQ(s.h.loads.size(), 2u) << "the edit starts a load of the new source";
  ASSERT_TRUE(s.wait_for_answer());
  EXPECT_FALSE(load_catalog_cache(1));
}

TEST(SupersededLoad, RemovingThePlaylistMeanwhileLeavesNoCacheBehind) {
  SlowLoad s;
  s.app->remove_playlist(1);
  EXPECT_EQ(s.app->store.active, 2u);
  ASSERT_TRUE(s.wait_for_answer());
  EXPECT_FALSE(load_catalog_cache(1));
}
