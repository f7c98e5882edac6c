// A whole playlist load from an M3U file of 100,000 entries as the loader thread does it: reading and
// import until the catalogue reaches the window, then the protected cache write and the load-size file.
// And the start that follows: the same playlist offered from its cache file, against the first import,
// alternating in one process, in time and in peak memory.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench_timing.hpp"
#include "provider/m3u_import.hpp"
#include "jobs/playlist_loader.hpp"
#include "store/catalog_cache.hpp"
#include "support/m3u_sample.hpp"

namespace {

constexpr size_t kEntries = 100000;
constexpr uint64_t kPlaylist = 1;

// A private home for the run: the data folder, the cache and the storage key live there.
struct BenchHome {
  std::filesystem::path root;
  std::filesystem::path playlist;
  std::string text;

  BenchHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kaldora-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("KALDORA_DATA_DIR", (root / "data").c_str(), 1);
    text = make_m3u_sample(kEntries);
    playlist = root / "playlist.m3u";
    std::ofstream(playlist, std::ios::binary) << text;
  }
  ~BenchHome() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
};

BenchHome& home() {
  static BenchHome instance;
  return instance;
}

// Every timed run of each benchmark; the summary takes medians.
std::vector<double> g_catalog_seconds;  // load start to the catalogue message
std::vector<double> g_load_seconds;     // load start to the end of the loader's work
std::vector<double> g_parse_seconds;
std::vector<double> g_cache_seconds;
std::vector<double> g_read_seconds;
std::vector<double> g_first_import_seconds;  // M3U file to the catalogue message, alternating with
std::vector<double> g_cached_start_seconds;  // the cache file to the catalogue message
std::vector<double> g_first_import_peak;     // bytes of resident memory above the start of the load
std::vector<double> g_cached_start_peak;

// The process's resident memory and its peak since the last reset, in bytes; none where /proc says no.
std::optional<size_t> status_bytes(std::string_view field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (!line.starts_with(field)) continue;
    return static_cast<size_t>(std::strtoull(line.c_str() + field.size(), nullptr, 10)) * 1024;
  }
  return std::nullopt;
}

// Measures how far resident memory rises above its level at the start: freed memory goes back to the
// system first and the kernel's peak mark is reset to the current level.
class PeakMemory {
 public:
  PeakMemory() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    start_ = status_bytes("VmRSS:");
  }
  std::optional<double> rise() const {
    const auto peak = status_bytes("VmHWM:");
    if (!peak || !start_ || *peak < *start_) return std::nullopt;
    return static_cast<double>(*peak - *start_);
  }

 private:
  std::optional<size_t> start_;
};

// The loader runs on its own thread, as in the program; this thread waits for the catalogue message
// the way the window would see it.
void BM_playlist_load_from_file(benchmark::State& state) {
  BenchHome& bench = home();
  auto loads = std::make_shared<LoadRegistry>();
  for (auto _ : state) {
    auto [tx, rx] = WorkerChannel::open();
    auto progress = std::make_shared<Progress>();
    progress->reset({"Subscription", "Live TV", "Movies", "Series"});
    LoadJob job;
    job.tx = tx;
    job.source = M3uFileSource{bench.playlist.string()};
    job.progress = progress;
    job.playlist_id = kPlaylist;
    job.load_seq = loads->begin_load(kPlaylist);
    job.loads = loads;
    const auto start = std::chrono::steady_clock::now();
    std::thread loader([job = std::move(job)]() mutable { run_playlist_load(std::move(job)); });
    std::optional<WorkerMsg> message;
    while (!(message = rx.try_recv())) std::this_thread::yield();
    g_catalog_seconds.push_back(seconds_since(start));
    loader.join();
    g_load_seconds.push_back(seconds_since(start));
    const auto* loaded = std::get_if<worker::CatalogLoaded>(&*message);
    if (!loaded || !loaded->catalog.ok()) {
      state.SkipWithError("the load failed");
      break;
    }
  }
  if (!std::filesystem::exists(bench.root / "data" / "cache" / "playlist-1.json")) state.SkipWithError("no cache");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench.text.size()));
}

struct TimedLoad {
  double seconds = 0;
  std::optional<double> peak_bytes;
  bool ok = false;
};

// One load on its own thread, timed to the catalogue message; the loader's later work (the cache write
// of a first import) is waited for outside the time and the memory peak.
TimedLoad load_to_catalog(bool use_cache, const LoadRegistryHandle& loads) {
  auto [tx, rx] = WorkerChannel::open();
  auto progress = std::make_shared<Progress>();
  progress->reset({"Subscription", "Live TV", "Movies", "Series"});
  LoadJob job;
  job.tx = tx;
  job.source = M3uFileSource{home().playlist.string()};
  job.progress = progress;
  job.playlist_id = kPlaylist;
  job.use_cache = use_cache;
  job.load_seq = loads->begin_load(kPlaylist);
  job.loads = loads;
  TimedLoad timed;
  {
    const PeakMemory peak;
    const auto start = std::chrono::steady_clock::now();
    std::thread loader([job = std::move(job)]() mutable { run_playlist_load(std::move(job)); });
    std::optional<WorkerMsg> message;
    while (!(message = rx.try_recv())) std::this_thread::yield();
    timed.seconds = seconds_since(start);
    timed.peak_bytes = peak.rise();
    loader.join();
    const auto* loaded = std::get_if<worker::CatalogLoaded>(&*message);
    timed.ok = loaded && loaded->catalog.ok() && loaded->from_cache == use_cache;
  }
  return timed;
}

void note_peak(std::vector<double>& peaks, const std::optional<double>& peak) {
  if (peak) peaks.push_back(*peak);
}

// The first start imports the M3U file and writes the cache; the next start shows the cached catalogue
// (an M3U file is not loaded again after it). Alternating, so that both meet the same machine.
void BM_first_import_then_cached_start(benchmark::State& state) {
  auto loads = std::make_shared<LoadRegistry>();
  for (auto _ : state) {
    const TimedLoad first = load_to_catalog(false, loads);
    const TimedLoad cached = load_to_catalog(true, loads);
    if (!first.ok || !cached.ok) {
      state.SkipWithError("a load failed or did not come from where it should");
      break;
    }
    g_first_import_seconds.push_back(first.seconds);
    g_cached_start_seconds.push_back(cached.seconds);
    note_peak(g_first_import_peak, first.peak_bytes);
    note_peak(g_cached_start_peak, cached.peak_bytes);
  }
}

void BM_parse_alone(benchmark::State& state) {
  const std::string& text = home().text;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Catalog catalog = parse_m3u(text);
    g_parse_seconds.push_back(seconds_since(start));
    benchmark::DoNotOptimize(catalog);
  }
}

void BM_cache_write_alone(benchmark::State& state) {
  const Catalog catalog = parse_m3u(home().text);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!write_catalog_cache(kPlaylist, catalog)) state.SkipWithError("the cache was not written");
    g_cache_seconds.push_back(seconds_since(start));
  }
}

void BM_read_file_alone(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Result<std::string> bytes = read_playlist_file(home().playlist.string());
    std::string text = std::move(bytes.value());
    if (!simdjson::validate_utf8(text.data(), text.size())) text = utf8_lossy(text);
    g_read_seconds.push_back(seconds_since(start));
    benchmark::DoNotOptimize(text);
  }
}

BENCHMARK(BM_playlist_load_from_file)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_first_import_then_cached_start)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_parse_alone)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_cache_write_alone)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_read_file_alone)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  home();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!g_cached_start_seconds.empty()) {
    const double first = median(g_first_import_seconds), cached = median(g_cached_start_seconds);
    std::printf("first import (M3U file to the catalogue message): %.1f ms; cached start (cache file to the "
                "catalogue message): %.1f ms; medians of %zu alternating runs\n",
                first * 1e3, cached * 1e3, g_cached_start_seconds.size());
    std::printf("ratio cached_start_vs_first_import = %.2f (goal <= 0.5)\n", cached / first);
    if (!g_first_import_peak.empty() && !g_cached_start_peak.empty()) {
      const double first_peak = median(g_first_import_peak), cached_peak = median(g_cached_start_peak);
      std::printf("peak memory above the start of the load: first import %.1f MB, cached start %.1f MB\n",
                  first_peak / 1e6, cached_peak / 1e6);
      std::printf("ratio cached_start_peak_vs_first_import = %.2f (goal <= 1)\n", cached_peak / first_peak);
    }
  }
  if (g_catalog_seconds.empty() || g_parse_seconds.empty()) return 0;  // a filter left one of them out
  const double to_catalog = median(g_catalog_seconds), parse = median(g_parse_seconds);
  std::printf("playlist file: %zu entries, %.1f MB; medians of each benchmark's runs\n", kEntries,
              static_cast<double>(home().text.size()) / 1e6);
  std::printf("load start to the catalogue message: %.1f ms; to the loader's end (cache and size files): %.1f ms\n",
              to_catalog * 1e3, median(g_load_seconds) * 1e3);
  std::printf("measured alone: file read and UTF-8 check %.1f ms, parse_m3u %.1f ms, cache write %.1f ms\n",
              median(g_read_seconds) * 1e3, parse * 1e3, median(g_cache_seconds) * 1e3);
  std::printf("ratio load_to_catalog_vs_parse = %.2f (goal <= 1.5)\n", to_catalog / parse);
  return 0;
}
