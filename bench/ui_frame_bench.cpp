// The CPU cost of one whole interface frame (the App's update through the toolkit's Render, no GL) on
// the heaviest screens of a very large provider: 100,000 items (60,000 movies, 25,000 live channels,
// 15,000 series). Besides frames in which nothing changes, the frames in which something does are
// timed: a search typed letter by letter (Live TV, the movie grid, the search results, the player's
// channel list), a category chosen, a list moved far down and back. The closing ratio is the worst of
// them (a steady screen's median frame, or a change's median over the rounds) against one 60 Hz frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/lists/search_text.hpp"
#include "frame_timing.hpp"

namespace {

constexpr size_t kMovies = 60000;
constexpr size_t kLive = 25000;
constexpr size_t kSeries = 15000;
constexpr size_t kGroups = 120;  // per section, as large providers have
constexpr double kFrameSeconds = 0.0167;

const char* const kWords[] = {"News", "Sport", "Cinema", "Kids", "Music", "Documentary", "Drama",
                              "Comedy", "World", "Nature", "History", "Science", "Travel", "Food"};
constexpr size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);

Section make_big_section(Kind kind, size_t count, const std::string& prefix) {
  Section section;
  for (size_t g = 0; g < kGroups; ++g) {
    section.groups.push_back(prefix + " | " + kWords[g % kWordCount] + " " + std::to_string(g));
    section.counts.push_back(0);
  }
  section.items.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    Item item;
    item.kind = kind;
    const std::string id = std::to_string(100000 + i);
    item.key = prefix + ":" + id;
    item.name = std::string(kWords[i % kWordCount]) + " " + kWords[(i / kWordCount) % kWordCount] + " " + id;
    item.group = section.groups[i % kGroups];
    ++section.counts[i % kGroups];
    item.url = "http://tv.example:8080/" + prefix + "/user/pass/" + id + ".ts";
    item.logo = "http://images.example/" + id + ".png";
    item.rating = std::to_string(i % 10) + "." + std::to_string(i % 7);
    item.year = std::to_string(1970 + i % 55);
    item.number = static_cast<uint32_t>(i + 1);
    if (kind == Kind::Series) item.series_id = 300000 + i;
    else item.stream_id = 200000 + i;
    item.search_key = search_text(item.name);
    section.items.push_back(std::move(item));
  }
  return section;
}

std::shared_ptr<const Catalog> big_catalog() {
  static const std::shared_ptr<const Catalog> catalog = [] {
    auto built = std::make_shared<Catalog>();
    built->live = make_big_section(Kind::Live, kLive, "live");
    built->movies = make_big_section(Kind::Movie, kMovies, "movie");
    built->series = make_big_section(Kind::Series, kSeries, "series");
    built->fetched_at = 1'700'000'000;
    return built;
  }();
  return catalog;
}

// A windowless App showing the big catalogue.
struct Showing {
  std::unique_ptr<FramedApp> framed;
  Showing() : framed(provider_framed_app()) {
    App& app = framed->app;
    app.apply(catalog_msg(1, big_catalog(), app.catalogue.loading ? app.catalogue.loading->load_seq : 0));
    if (!app.catalogue.catalog) {
      std::fprintf(stderr, "ui_frame_bench: the catalogue was not taken\n");
      std::exit(1);
    }
  }
};

// A live channel playing full-window (a stand-in player) with the in-player channel list open over it.
void show_channel_list(App& app, std::string filter) {
  app.playback.player = BuiltInPlayer::stand_in(std::make_shared<FakePlayer>());
  app.play_item(app.catalogue.catalog->live.items[kLive / 2], "");
  app.playback.player_menu = PlayerMenu::ChannelList;
  app.playback.channel_filter = std::move(filter);
}

struct HeavyScreen {
  const char* name;
  std::function<void(App&)> show;
};

const std::vector<HeavyScreen>& heavy_screens() {
  static const std::vector<HeavyScreen> screens = {
      {"live_tv", [](App& app) { app.navigation.screen = Screen::browse(Kind::Live); }},
      {"movies_grid", [](App& app) { app.navigation.screen = Screen::browse(Kind::Movie); }},
      {"search_one_letter",
       [](App& app) {
         app.navigation.screen = Screen{Screen::Home};
         app.navigation.search = "e";
       }},
      {"home", [](App& app) { app.navigation.screen = Screen{Screen::Home}; }},
      {"channel_list", [](App& app) { show_channel_list(app, ""); }},
      {"channel_list_search", [](App& app) { show_channel_list(app, "news"); }},
  };
  return screens;
}

// A frame in which something changes: `show` sets the screen up, `reset` brings it back to where each
// round starts (drawn untimed), and `step(app, i)` makes the i-th change, whose frame is timed.
struct ChangingScreen {
  const char* name;
  std::function<void(App&)> show;
  std::function<void(App&)> reset;
  std::function<void(App&, size_t)> step;
  size_t steps;
};

// Typed one letter at a time; it matches names such as "Sport News 100123".
constexpr std::string_view kTyped = "sport news 1001";

std::function<void(App&, size_t)> type_into(std::string& (*field)(App&)) {
  return [field](App& app, size_t letters) { field(app) = std::string(kTyped.substr(0, letters + 1)); };
}

// The offset of the `n`-th of `count` stops down a list `height` high, and back to the top after.
float far_offset(size_t n, float height) { return n % 2 ? 0.0f : height * (0.3f + 0.15f * static_cast<float>(n)); }

const std::vector<ChangingScreen>& changing_screens() {
  static const std::vector<ChangingScreen> screens = {
      {"live_tv_search_typed", [](App& app) { app.navigation.screen = Screen::browse(Kind::Live); },
       [](App& app) { app.navigation.search.clear(); }, type_into([](App& app) -> std::string& { return app.navigation.search; }), kTyped.size()},
      {"movies_search_typed", [](App& app) { app.navigation.screen = Screen::browse(Kind::Movie); },
       [](App& app) { app.navigation.search.clear(); }, type_into([](App& app) -> std::string& { return app.navigation.search; }), kTyped.size()},
      {"search_results_typed", [](App& app) { app.navigation.screen = Screen{Screen::Home}; },
       [](App& app) { app.navigation.search.clear(); }, type_into([](App& app) -> std::string& { return app.navigation.search; }), kTyped.size()},
      {"channel_list_search_typed", [](App& app) { show_channel_list(app, ""); },
       [](App& app) { app.playback.channel_filter.clear(); }, type_into([](App& app) -> std::string& { return app.playback.channel_filter; }), kTyped.size()},
      {"movies_category_chosen", [](App& app) { app.navigation.screen = Screen::browse(Kind::Movie); },
       [](App& app) { choose_category(app.list_state(Kind::Movie), std::nullopt); },
       [](App& app, size_t n) {
         choose_category(app.list_state(Kind::Movie), app.catalogue.catalog->movies.groups[(n * 37) % kGroups]);
       },
       6},
      {"live_tv_category_chosen", [](App& app) { app.navigation.screen = Screen::browse(Kind::Live); },
       [](App& app) { choose_category(app.list_state(Kind::Live), std::nullopt); },
       [](App& app, size_t n) {
         choose_category(app.list_state(Kind::Live), app.catalogue.catalog->live.groups[(n * 37) % kGroups]);
       },
       6},
      {"movies_scrolled_far", [](App& app) { app.navigation.screen = Screen::browse(Kind::Movie); },
       [](App& app) { app.list_state(Kind::Movie).scroll_to = 0.0f; },
       // Poster rows are a little over 300 px: 60,000 movies in about 7 columns make a list ~2.6 M px high.
       [](App& app, size_t n) { app.list_state(Kind::Movie).scroll_to = far_offset(n, 2.5e6f); }, 6},
      {"live_tv_scrolled_far", [](App& app) { app.navigation.screen = Screen::browse(Kind::Live); },
       [](App& app) { app.list_state(Kind::Live).scroll_to = 0.0f; },
       [](App& app, size_t n) {
         app.list_state(Kind::Live).scroll_to = far_offset(n, kChannelRowPitch * static_cast<float>(kLive));
       },
       6},
  };
  return screens;
}

void BM_ui_frame(benchmark::State& state) {
  const HeavyScreen& screen = heavy_screens()[static_cast<size_t>(state.range(0))];
  state.SetLabel(screen.name);
  Showing showing;
  screen.show(showing.framed->app);
  showing.framed->frame();  // the first frame fills the list caches
  for (auto _ : state) showing.framed->frame();
}
BENCHMARK(BM_ui_frame)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// Every change of a round in turn; the frames that bring the screen back are not timed.
void BM_ui_changing_frame(benchmark::State& state) {
  const ChangingScreen& screen = changing_screens()[static_cast<size_t>(state.range(0))];
  state.SetLabel(screen.name);
  Showing showing;
  App& app = showing.framed->app;
  screen.show(app);
  showing.framed->frame();
  size_t step = 0;
  for (auto _ : state) {
    if (step == 0) {
      state.PauseTiming();
      screen.reset(app);
      showing.framed->frame();
      state.ResumeTiming();
    }
    screen.step(app, step);
    showing.framed->frame();
    step = (step + 1) % screen.steps;
  }
}
BENCHMARK(BM_ui_changing_frame)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

// The median of many frames after two warm-up frames, in seconds.
double median_frame_seconds(const HeavyScreen& screen) {
  Showing showing;
  screen.show(showing.framed->app);
  return median_of_frames(*showing.framed, 101);
}

// The worst change of a round: each change's median over the rounds, in seconds.
double worst_change_seconds(const ChangingScreen& screen) {
  Showing showing;
  App& app = showing.framed->app;
  screen.show(app);
  showing.framed->frame();
  std::vector<std::vector<double>> times(screen.steps);
  for (int round = 0; round < 15; ++round) {
    screen.reset(app);
    showing.framed->frame();
    showing.framed->frame();
    for (size_t step = 0; step < screen.steps; ++step) {
      screen.step(app, step);
      const auto start = std::chrono::steady_clock::now();
      showing.framed->frame();
      times[step].push_back(seconds_since(start));
    }
  }
  double worst = 0;
  for (std::vector<double>& step : times) worst = std::max(worst, median(std::move(step)));
  return worst;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  double worst = 0;
  for (const HeavyScreen& screen : heavy_screens()) {
    const double median = median_frame_seconds(screen);
    std::printf("ui_frame_100k_%s_ms = %.3f\n", screen.name, median * 1000.0);
    worst = std::max(worst, median);
  }
  for (const ChangingScreen& screen : changing_screens()) {
    const double slowest = worst_change_seconds(screen);
    std::printf("ui_frame_100k_%s_ms = %.3f\n", screen.name, slowest * 1000.0);
    worst = std::max(worst, slowest);
  }
  std::printf("ratio ui_frame_100k_vs_frame = %.4f (goal <= 0.25)\n", worst / kFrameSeconds);
  return 0;
}
