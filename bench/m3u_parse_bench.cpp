// Import of a large M3U playlist compared with the least any reader must do: split it into trimmed lines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "provider/m3u_import.hpp"
#include "provider/white_space.hpp"
#include "support/m3u_sample.hpp"

namespace {

constexpr size_t kEntries = 100000;

const std::string& sample() {
  static const std::string text = make_m3u_sample(kEntries);
  return text;
}

double g_parse_seconds = 0;  // best time per run of each benchmark
double g_split_seconds = 0;

void record_best(double& best, double seconds) {
  if (best == 0 || seconds < best) best = seconds;
}

void BM_parse_m3u(benchmark::State& state) {
  const std::string& text = sample();
  size_t items = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Catalog catalog = parse_m3u(text);
    record_best(g_parse_seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    items = catalog.live.items.size() + catalog.movies.items.size() + catalog.series.items.size();
    benchmark::DoNotOptimize(catalog);
  }
  if (items != kEntries) state.SkipWithError("wrong item count");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["entries/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kEntries),
                                                   benchmark::Counter::kIsRate);
}

void BM_split_trimmed_lines(benchmark::State& state) {
  const std::string& text = sample();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::string_view rest = text;
    size_t lines = 0, bytes = 0;
    while (!rest.empty()) {
      const size_t end = rest.find('\n');
      const std::string_view line = trim_white_space(rest.substr(0, end));
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
      if (line.empty()) continue;
      ++lines;
      bytes += line.size();
    }
    record_best(g_split_seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    benchmark::DoNotOptimize(lines);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["entries/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kEntries),
                                                   benchmark::Counter::kIsRate);
}

BENCHMARK(BM_parse_m3u)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_split_trimmed_lines)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const double megabytes = static_cast<double>(sample().size()) / 1e6;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_parse_seconds <= 0 || g_split_seconds <= 0) return 0;  // a filter left one of them out
  std::printf("playlist: %zu entries, %.1f MB\n", kEntries, megabytes);
  std::printf("parse_m3u: %.1f ms best, %.0f entries/s, %.0f MB/s\n", g_parse_seconds * 1e3,
              kEntries / g_parse_seconds, megabytes / g_parse_seconds);
  std::printf("line split: %.1f ms best, %.0f MB/s\n", g_split_seconds * 1e3, megabytes / g_split_seconds);
  std::printf("ratio m3u_parse_vs_line_split = %.2f (goal <= 3)\n", g_parse_seconds / g_split_seconds);
  return 0;
}
