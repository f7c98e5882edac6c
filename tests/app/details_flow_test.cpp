// The details window and a series' episodes against the fake provider: the real loader and detail
// jobs over HTTP on 127.0.0.1, frames of the real frame function, and the library file on disk.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "support/drawn_text.hpp"
#include "support/fake_provider.hpp"
#include "support/frame_harness.hpp"
#include "support/wait_until.hpp"

namespace {

using namespace std::chrono_literals;

// Joins the fake provider, a headless ImGui and the harness. Only load, movie_info and series_info
// run the real jobs; the rest keep what h.services gives.
struct ProviderApp {
  fake::Provider provider;
  HeadlessImGui gui;
  AppHarness h;
  App* app = nullptr;
  std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>();

  ProviderApp() {
    fake::Catalogue catalogue;
    // Two live channels, two movies and one series keep the catalogue small but give every list an
    // item.
    catalogue.live = 2;
    catalogue.movies = 2;
    catalogue.series = 1;
    provider.set_catalogue(catalogue);
    // This body supplies the plot and duration the test later looks for among the drawn text.
    provider.set_action_body("get_vod_info",
                             R"({"info":{"plot":"A plot from the provider","duration":"01:30:00","genre":"Thriller",)"
                             R"("releasedate":"2019-04-12"},"movie_data":{"stream_id":200000}})");
    // Two season-1 episodes with ids 77 and 78. The test plays the second, so its recent key
    // becomes episode:78.
    provider.set_action_body("get_series_info",
                             R"({"info":{"plot":"Keepers of the light"},"episodes":{"1":[)"
                             R"({"id":"77","episode_num":1,"title":"Pilot","container_extension":"mkv","season":1},)"
                             R"({"id":"78","episode_num":2,"title":"Storm","container_extension":"mkv","season":1}]}})");
    // The library holds one Xtream playlist, id 1, pointing at the fake provider.
    Store store =
        paired_store({Playlist{1, "Fake", XtreamSource{provider.base_url(), "user", "pass"}, 1, std::nullopt}});
    AppServices services = h.services(store);
    const JobLauncher real = default_services().jobs;
    services.jobs.load = real.load;
    services.jobs.movie_info = real.movie_info;
    services.jobs.series_info = real.series_info;
    // The App is built after the jobs are swapped, so the load it starts on its own already uses
    // the real loader.
    h.app = std::make_unique<App>(h.ctx, std::move(services));
    app = h.app.get();
    // Playback goes to the shared FakePlayer, so clicking an episode can be checked through
    // now_playing.
    app->playback.player = BuiltInPlayer::stand_in(player);
  }

  void frame() {
    gui.frame([&] { app->update(h.ctx); });
  }
  // Draws frames with a 30 s limit and 20 ms between them until done holds, giving the worker
  // threads time to answer.
  bool frames_until(const std::function<bool()>& done) { return ::frames_until([&] { frame(); }, done, 30s, 20ms); }
  void click_text(std::string_view text) { ::click_text(gui, text, [&] { app->update(h.ctx); }); }
  // Counts how often the provider saw an action; a kept answer shows as one request.
  size_t requests(const std::string& action) {
    const auto all = provider.requested_actions();
    return static_cast<size_t>(std::count(all.begin(), all.end(), action));
  }
};

}  // namespace

TEST(DetailsFlow, MovieDetailsAskedOnceAndAnEpisodePlayedIntoTheSavedLibrary) {
  ProviderApp p;
  // The catalogue must be installed and loading finished before details can be opened.
  ASSERT_TRUE(p.frames_until([&] { return p.app->catalogue.catalog && !p.app->catalogue.loading; })) << "the catalogue never came";
  const CatalogHandle catalog = p.app->catalogue.catalog;
  ASSERT_FALSE(catalog->movies.items.empty());
  ASSERT_FALSE(catalog->series.items.empty());

  p.app->open_details(catalog->movies.items[0]);
  ASSERT_TRUE(p.frames_until([&] { return drawn("A plot from the provider"); })) << all_drawn_text();
  EXPECT_TRUE(drawn("01:30:00"));
  // The frames let the first answer be taken in. Reopening the same movie must then use what was
  // kept, so get_vod_info is asked only once.
  for (int i = 0; i < 10; ++i) p.frame();
  p.app->open_details(catalog->movies.items[0]);  // opened again: the answer is kept
  for (int i = 0; i < 5; ++i) p.frame();
  EXPECT_EQ(p.requests("get_vod_info"), 1u);

  const Item series = catalog->series.items[0];
  p.app->open_details(series);
  ASSERT_TRUE(p.frames_until([&] { return drawn("Storm"); })) << all_drawn_text();
  EXPECT_TRUE(drawn("Season 1  \xC2\xB7  2"));
  // Clicking an episode starts playback and closes the details window. The saved recent entry
  // names the episode by series, season and number.
  p.click_text("Storm");
  ASSERT_TRUE(p.app->playback.now_playing);
  EXPECT_FALSE(p.app->dialogs.details);

  const Store& saved = p.h.last_saved;
  ASSERT_FALSE(saved.recent.empty());
  EXPECT_EQ(saved.recent[0].item.name, series.name + " \xC2\xB7 S01E02");
  EXPECT_EQ(saved.recent[0].item.key, "episode:78");
  EXPECT_EQ(saved.recent[0].subtitle, "Season 1 \xC2\xB7 Storm");
  EXPECT_EQ(saved.recent[0].playlist, 1u);
  EXPECT_EQ(p.requests("get_series_info"), 1u);
}
