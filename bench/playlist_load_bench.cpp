// A whole playlist load from an M3U file of 100,000 entries as the loader thread does it: reading and
// import until the catalogue reaches the window, then the protected cache write and the load-size file.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_timing.hpp"
#include "provider/m3u_import.hpp"
#include "provider/playlist_loader.hpp"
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
    save_catalog_cache(kPlaylist, catalog);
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
