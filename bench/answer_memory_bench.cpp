// The peak memory of a provider load with the real budget of what one load's answers may hold (1 GiB).
// Endless stream lists: the live list alone, and the live, movie and series lists at once (fetched side
// by side). Each load ends with the too-large text of the channel list; the goal is that the peak stays
// at about 1.3 GB either way, where it was 2.8 GB and 7.0 GB when every answer could take 1 GiB and its
// parse on top. Valid stream lists: a 500 MB live list alone, and three lists of 250 MB side by side (the
// movie list sent without a length, as a compressed or generated answer comes); each load succeeds, and
// its peak over the bytes received stays at most 3 (the catalogue it built included).
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <httplib.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "provider/xtream_client.hpp"
#include "support/fake_provider.hpp"
#include "support/recording_progress.hpp"
#include "support/resident_memory.hpp"

namespace {

constexpr char kTooLarge[] = "The channel list is too large to load.";
constexpr double kGoalBytes = 1.3e9;
constexpr double kGoalValidRatio = 3.0;
constexpr char kJsonType[] = "application/json";

fake::Provider& provider() {
  static fake::Provider* server = new fake::Provider();  // lives to the end of the run
  return *server;
}

void set_endless(int lists) {
  fake::Fault endless{.endless = true};
  provider().set_fault("get_live_streams", lists > 0 ? endless : fake::Fault{});
  provider().set_fault("get_vod_streams", lists == 3 ? endless : fake::Fault{});
  provider().set_fault("get_series", lists == 3 ? endless : fake::Fault{});
}

uint64_t peaks[4] = {};
double valid_ratios[4] = {};

// A list of about `bytes` bytes rendered by `render` for `count` entries, found from a sample's size.
template <class Render>
std::shared_ptr<const std::string> list_of_about(uint64_t bytes, Render render) {
  const double per_entry = static_cast<double>(render(1000).size()) / 1000.0;
  return std::make_shared<const std::string>(render(static_cast<size_t>(static_cast<double>(bytes) / per_entry)));
}

// Serves `body` for `action` from memory, without the copies of the fake provider's own answers: with its
// length, or in pieces without one.
void serve(const std::string& action, std::shared_ptr<const std::string> body, bool with_length) {
  provider().set_action_handler(action, [body, with_length](const httplib::Request&, httplib::Response& response) {
    if (with_length) {
      response.set_content_provider(body->size(), kJsonType,
                                    [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                      return sink.write(body->data() + offset, std::min(length, body->size() - offset));
                                    });
      return;
    }
    response.set_chunked_content_provider(kJsonType, [body](size_t offset, httplib::DataSink& sink) {
      if (offset >= body->size()) {
        sink.done();
        return true;
      }
      return sink.write(body->data() + offset, std::min<size_t>(1u << 20, body->size() - offset));
    });
  });
}

void BM_valid_lists(benchmark::State& state) {
  const int lists = static_cast<int>(state.range(0));
  set_endless(0);
  const uint64_t each = lists == 1 ? 500'000'000 : 250'000'000;
  auto live = list_of_about(each, [](size_t n) { return fake::render_live(fake::Catalogue{.live = n, .categories = 60}); });
  auto movies = lists == 1 ? std::make_shared<const std::string>("[]") : list_of_about(each, [](size_t n) {
    return fake::render_movies(fake::Catalogue{.movies = n, .categories = 60});
  });
  auto series = lists == 1 ? std::make_shared<const std::string>("[]") : list_of_about(each, [](size_t n) {
    return fake::render_series(fake::Catalogue{.series = n, .categories = 60});
  });
  serve("get_live_streams", live, true);
  serve("get_vod_streams", movies, false);
  serve("get_series", series, true);
  const uint64_t received = live->size() + movies->size() + series->size();
  uint64_t peak = 0;
  for (auto _ : state) {
    uint64_t before = 0;
    {
      XtreamClient client(provider().base_url(), "user", "pass");
      RecordingProgress progress;
      before = restart_resident_peak();
      Result<SyncResult> result = client.sync(progress);
      peak = std::max(peak, peak_resident_bytes() - std::min(before, peak_resident_bytes()));
      if (!result) {
        state.SkipWithError(result.error().c_str());
      } else if (result.value().catalog.live.items.empty() ||
                 (lists == 3 && (result.value().catalog.movies.items.empty() ||
                                 result.value().catalog.series.items.empty()))) {
        state.SkipWithError("a section is empty");
      }
    }
  }
  for (const char* action : {"get_live_streams", "get_vod_streams", "get_series"}) {
    provider().set_action_handler(action, fake::Handler{});  // the provider's own answers again
  }
  valid_ratios[lists] = static_cast<double>(peak) / static_cast<double>(received);
  state.counters["received_GB"] = static_cast<double>(received) / 1e9;
  state.counters["peak_growth_GB"] = static_cast<double>(peak) / 1e9;
  state.counters["peak_vs_bytes"] = valid_ratios[lists];
}

void BM_endless_lists(benchmark::State& state) {
  const int lists = static_cast<int>(state.range(0));
  set_endless(lists);
  uint64_t peak = 0;
  for (auto _ : state) {
    XtreamClient client(provider().base_url(), "user", "pass");
    RecordingProgress progress;
    const uint64_t before = restart_resident_peak();
    Result<SyncResult> result = client.sync(progress);
    peak = std::max(peak, peak_resident_bytes() - std::min(before, peak_resident_bytes()));
    if (result || result.error() != kTooLarge) state.SkipWithError("the load did not end with the too-large text");
  }
  peaks[lists] = peak;
  state.counters["peak_growth_GB"] = static_cast<double>(peak) / 1e9;
}

BENCHMARK(BM_endless_lists)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_valid_lists)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  {
    // A first load makes what every load shares (libcurl, the server's workers) before the measuring.
    XtreamClient warm(provider().base_url(), "user", "pass");
    RecordingProgress progress;
    (void)warm.sync(progress);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("peak memory growth: one endless list %.2f GB, three endless lists %.2f GB (goal <= %.1f GB each)\n",
              static_cast<double>(peaks[1]) / 1e9, static_cast<double>(peaks[3]) / 1e9, kGoalBytes / 1e9);
  std::printf("ratio worst_peak_vs_goal = %.2f (goal <= 1.0)\n",
              static_cast<double>(std::max(peaks[1], peaks[3])) / kGoalBytes);
  std::printf("valid lists, peak memory growth over the bytes received: one 500 MB list %.2f, three 250 MB lists %.2f\n",
              valid_ratios[1], valid_ratios[3]);
  std::printf("ratio valid_answer_peak_vs_bytes = %.2f (goal <= %.1f)\n", std::max(valid_ratios[1], valid_ratios[3]),
              kGoalValidRatio);
  return 0;
}
