// The catalogue download of a big provider (60,000 channels, 40,000 movies, 10,000 series) against the
// fake provider over loopback, beside the bare libcurl download of the same three list bodies.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "provider/xtream_client.hpp"
#include "support/fake_provider.hpp"

namespace {

// Times two ways of fetching the same three catalogue lists from one in-process fake provider over
// loopback: the client's full sync, and three plain libcurl gets run side by side. Each benchmark
// runs five iterations, resets the kernel's peak-RSS mark before each one, and stores its mean
// seconds and largest peak growth in a Figures global. main prints the size of the list bodies,
// runs both benchmarks, then prints the stored figures and their time ratio.
constexpr size_t kLive = 60000;
constexpr size_t kMovies = 40000;
constexpr size_t kSeries = 10000;
// The 110,000 total feeds the items/s counters of both benchmarks, so their rates compare on the
// same count.
constexpr size_t kItems = kLive + kMovies + kSeries;

class NullProgress : public ProgressSink {
 public:
  void update_step(size_t, StepState, std::string) override {}
  void update_step_str(size_t, StepState, std::string_view) override {}
  void set_total(size_t, uint64_t) override {}
  void add_bytes(size_t, uint64_t) override {}
};

fake::Provider& provider() {
  // The function-local static is built once, on the first call, so both benchmarks and main share
  // one server and one catalogue.
  static fake::Provider* server = [] {
    auto* p = new fake::Provider();  // lives to the end of the run
    p->set_catalogue(fake::Catalogue{.live = kLive, .movies = kMovies, .series = kSeries, .categories = 60});
    return p;
  }();
  return *server;
}

// Kilobytes from a line of /proc/self/status.
long status_kb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // rfind at position 0 is a prefix test; stol skips the leading spaces and stops at " kB". A
    // missing field yields 0.
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  }
  return 0;
}

// Starts a new peak-memory window; returns the resident size at its start.
long reset_peak() {
  // Writing 5 to clear_refs resets VmHWM to the current resident size, so a later VmHWM minus this
  // VmRSS is the growth within the window.
  std::ofstream("/proc/self/clear_refs") << "5";
  return status_kb("VmRSS:");
}

size_t write_into(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  // Returning fewer bytes than were passed in would make libcurl abort the transfer.
  return size * count;
}

std::string bare_download(const std::string& url) {
  std::string body;
  CURL* handle = curl_easy_init();
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  // libcurl inflates the gzip body, so the string holds the decoded size that the benchmark
  // compares against body_of.
  curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "gzip");
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, write_into);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
  curl_easy_perform(handle);
  curl_easy_cleanup(handle);
  return body;
}

struct Figures {
  double seconds_per_run = 0;
  long peak_growth_kb = 0;
};
Figures sync_figures, download_figures;

void BM_sync(benchmark::State& state) {
  XtreamClient client(provider().base_url(), "user", "pass");
  NullProgress progress;
  double total = 0;
  long peak = 0;
  for (auto _ : state) {
    long before = reset_peak();
    auto start = std::chrono::steady_clock::now();
    Result<SyncResult> result = client.sync(progress);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The largest growth over all iterations is kept, not an average.
    peak = std::max(peak, status_kb("VmHWM:") - before);
    // Only the live list's item count is checked.
    if (!result || result.value().catalog.live.items.size() != kLive) state.SkipWithError("sync failed");
    benchmark::DoNotOptimize(result);
  }
  // Mean time per run: five runs totalling 2.5 s give 0.5 s.
  sync_figures = {total / static_cast<double>(state.iterations()), peak};
  state.counters["items/s"] = benchmark::Counter(static_cast<double>(kItems * state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peak_growth_MiB"] = static_cast<double>(peak) / 1024.0;
}

void BM_bare_download(benchmark::State& state) {
  std::vector<std::string> urls = {provider().api_url("get_live_streams"), provider().api_url("get_vod_streams"),
                                   provider().api_url("get_series")};
  double total = 0;
  long peak = 0;
  for (auto _ : state) {
    long before = reset_peak();
    auto start = std::chrono::steady_clock::now();
    std::vector<std::string> bodies(3);
    {
      std::jthread movies([&] { bodies[1] = bare_download(urls[1]); });
      std::jthread series([&] { bodies[2] = bare_download(urls[2]); });
      // The calling thread fetches the live list itself while the other two threads fetch theirs.
      bodies[0] = bare_download(urls[0]);
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peak = std::max(peak, status_kb("VmHWM:") - before);
    if (bodies[0].size() != provider().body_of("get_live_streams").size()) state.SkipWithError("download failed");
    benchmark::DoNotOptimize(bodies);
  }
  download_figures = {total / static_cast<double>(state.iterations()), peak};
  state.counters["items/s"] = benchmark::Counter(static_cast<double>(kItems * state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peak_growth_MiB"] = static_cast<double>(peak) / 1024.0;
}

// Real time is measured because the work runs on other threads and in the server, not only on this
// thread's CPU.
BENCHMARK(BM_bare_download)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_sync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  size_t bytes = provider().body_of("get_live_streams").size() + provider().body_of("get_vod_streams").size() +
                 provider().body_of("get_series").size();
  std::printf("catalogue: %zu items, %.1f MiB of list bodies\n", kItems, static_cast<double>(bytes) / 1048576.0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Items per second from the mean run time, e.g. 110,000 items in 0.5 s give 220,000.
  auto rate = [](const Figures& f) { return static_cast<double>(kItems) / f.seconds_per_run; };
  std::printf("bare download: %.1f ms, %.0f items/s, peak memory growth %.1f MiB\n",
              download_figures.seconds_per_run * 1e3, rate(download_figures), download_figures.peak_growth_kb / 1024.0);
  std::printf("sync:          %.1f ms, %.0f items/s, peak memory growth %.1f MiB\n",
              sync_figures.seconds_per_run * 1e3, rate(sync_figures), sync_figures.peak_growth_kb / 1024.0);
  // Sync time over bare download time: 0.6 s against 0.4 s prints 1.50.
  std::printf("ratio sync_vs_download = %.2f (goal <= 1.5)\n",
              sync_figures.seconds_per_run / download_figures.seconds_per_run);
  return 0;
}
