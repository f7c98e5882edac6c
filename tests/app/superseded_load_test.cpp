// A load that is still running when its playlist's source is edited, or the playlist removed, writes no
// cache file; a load the App no longer waits for (another playlist's load began, or its own playlist was
// edited or removed) stops its downloads and ends without a word. The real loader against an in-process
// provider, started through the App.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "support/app_harness.hpp"
#include "store/catalog_cache.hpp"
#include "support/fake_provider.hpp"
#include "support/wait_until.hpp"

namespace {

using namespace std::chrono_literals;

const char* const kLists[] = {"get_live_streams", "get_vod_streams", "get_series"};

struct SlowLoad {
  fake::Provider provider;
  AppHarness h;
  std::pair<WorkerSender, WorkerReceiver> answers = WorkerChannel::open();
  App* app = nullptr;

  // The live list comes slowly; with `endless`, all three lists come on and on, never ending.
  explicit SlowLoad(bool endless = false) {
    fake::Fault slow;
    slow.slow_piece = 64;
    slow.slow_pause = std::chrono::milliseconds(40);
    provider.set_fault("get_live_streams", slow);
    if (endless) {
      for (const char* list : kLists) provider.set_fault(list, fake::Fault{.slow_piece = 256, .slow_pause = 10ms, .endless = true});
    }
    Store store;
    store.playlists = {Playlist{1, "Provider", XtreamSource{provider.base_url(), "user", "pass"}, 1, std::nullopt},
                       m3u_file_playlist(2)};
    store.active = 1;
    store.device_secret = "kept";
    AppServices services = h.services(store);
    JobLauncher real = default_services().jobs;
    // Loads from this provider run for real and answer here; others (the file playlist, an edited
    // source) are only recorded.
    services.jobs.load = [this, real_load = real.load](LoadJobInput request, JobEnv env) {
      h.loads.push_back(request);
      const auto* login = std::get_if<XtreamSource>(&request.source);
      if (!login || login->server != provider.base_url()) return;
      env.tx = answers.first;
      real_load(std::move(request), std::move(env));
    };
    h.app = std::make_unique<App>(h.ctx, std::move(services));
    app = h.app.get();
  }

  // The running load's final answer, after the messages before it have been applied to the App; none
  // when none came.
  std::optional<worker::CatalogLoaded> wait_for_answer() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60) * kDeadlineStretch;
    while (std::chrono::steady_clock::now() < until) {
      while (std::optional<WorkerMsg> msg = answers.second.try_recv()) {
        if (auto* loaded = std::get_if<worker::CatalogLoaded>(&*msg)) return std::move(*loaded);
        app->apply(std::move(*msg));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

  bool all_lists_requested() const {
    const std::vector<std::string> asked = provider.requested_actions();
    return std::all_of(std::begin(kLists), std::end(kLists),
                       [&](const char* list) { return std::find(asked.begin(), asked.end(), list) != asked.end(); });
  }
};

bool shows_an_error(const App& app) {
  return app.catalogue.load_error ||
         std::any_of(app.toasts.begin(), app.toasts.end(), [](const Toast& t) { return t.kind == ToastKind::Error; });
}

void edit_source(App& app) {
  PlaylistForm form;
  form.mode = FormMode::Login;
  form.server = "http://tv.example:8080";
  form.username = "other";
  form.password = "pass";
  form.editing = 1;
  app.dialogs.form = form;
  app.submit_playlist_form();
}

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
  edit_source(*s.app);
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

// Whatever makes the App leave a load whose lists never end, the load's three downloads stop (the server
// sees each connection closed), the loader ends, and its answer changes nothing the user sees.
TEST(SupersededLoad, ALoadTheAppLeftStopsItsDownloadsAndEndsQuietly) {
  const std::pair<const char*, std::function<void(App&)>> leaving[] = {
      {"switched to another playlist", [](App& app) { app.switch_playlist(2, true); }},
      {"source edited", edit_source},
      {"playlist removed", [](App& app) { app.remove_playlist(1); }},
  };
  for (const auto& [what, leave] : leaving) {
    SCOPED_TRACE(what);
    SlowLoad s(true);
    ASSERT_TRUE(wait_until([&] { return s.all_lists_requested(); }, 60s));
    leave(*s.app);
    ASSERT_EQ(s.h.loads.size(), 2u);
    std::optional<worker::CatalogLoaded> answer = s.wait_for_answer();
    ASSERT_TRUE(answer) << "the left load still runs";
    EXPECT_TRUE(wait_until([&] { return s.provider.abandoned_answers() == 3; }, 60s))
        << s.provider.abandoned_answers() << " of the three downloads stopped";
    s.app->apply(std::move(*answer));
    EXPECT_FALSE(shows_an_error(*s.app));
    ASSERT_TRUE(s.app->catalogue.loading) << "the newer load still runs";
    EXPECT_EQ(s.app->catalogue.loading->load_seq, s.h.loads.back().load_seq);
  }
}

// Leaving a playlist while its lists never end and coming back to it: the new load runs on its own and
// shows the catalogue, and the left load's answer does not get in its way.
TEST(SupersededLoad, SwitchingBackStartsAFreshLoadThatWorks) {
  SlowLoad s(true);
  ASSERT_TRUE(wait_until([&] { return s.all_lists_requested(); }, 60s));
  s.app->switch_playlist(2, true);
  for (const char* list : kLists) s.provider.set_fault(list, fake::Fault{});
  s.provider.set_catalogue(fake::Catalogue{});
  s.app->switch_playlist(1, true);
  ASSERT_EQ(s.h.loads.size(), 3u);
  std::optional<worker::CatalogLoaded> left = s.wait_for_answer();
  std::optional<worker::CatalogLoaded> fresh = s.wait_for_answer();
  ASSERT_TRUE(left && fresh);
  // Either may come first; the left load's is the stopped one.
  if (left->load_seq != s.h.loads[0].load_seq) std::swap(left, fresh);
  EXPECT_EQ(left->load_seq, s.h.loads[0].load_seq);
  EXPECT_EQ(fresh->load_seq, s.h.loads[2].load_seq);
  s.app->apply(std::move(*left));
  s.app->apply(std::move(*fresh));
  ASSERT_TRUE(s.app->catalogue.catalog) << (s.app->catalogue.load_error ? *s.app->catalogue.load_error : "");
  EXPECT_EQ(s.app->catalogue.catalog->live.items.size(), 3u);
  EXPECT_FALSE(s.app->catalogue.loading);
  EXPECT_FALSE(shows_an_error(*s.app));
}
