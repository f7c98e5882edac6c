// The peak memory of a provider load whose stream lists never end, with the real budget of what one
// load's answers may hold (1 GiB): the live list alone, and the live, movie and series lists at once
// (fetched side by side). Each load ends with the unreadable-answer text; the goal is that the peak stays
// at about 1.3 GB either way, where it was 2.8 GB and 7.0 GB when every answer could take 1 GiB and its
// parse on top.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>

#include "provider/xtream_client.hpp"
#include "support/fake_provider.hpp"
#include "support/recording_progress.hpp"
#include "support/resident_memory.hpp"

namespace {

constexpr char kUnreadable[] = "The server sent a response the app couldn't read. Check the server address.";
constexpr double kGoalBytes = 1.3e9;

fake::Provider& provider() {
  static fake::Provider* server = new fake::Provider();  // lives to the end of the run
  return *server;
}

void set_endless(int lists) {
  fake::Fault endless{.endless = true};
  provider().set_fault("get_live_streams", endless);
  provider().set_fault("get_vod_streams", lists == 3 ? endless : fake::Fault{});
  provider().set_fault("get_series", lists == 3 ? endless : fake::Fault{});
}

uint64_t peaks[4] = {};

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
    if (result || result.error() != kUnreadable) state.SkipWithError("the load did not end with the unreadable text");
  }
  peaks[lists] = peak;
  state.counters["peak_growth_GB"] = static_cast<double>(peak) / 1e9;
}

BENCHMARK(BM_endless_lists)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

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
  return 0;
}
