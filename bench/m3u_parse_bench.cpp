// Import of a large M3U playlist compared with the least any reader must do: split it into trimmed lines;
// the memory the imported catalogue holds compared with the playlist's own size; and one very long
// "#EXTINF" line (many quoted values) with its title comma at the end compared with the same line
// without a title: the distant comma must not make the import slower than one walk of the line.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench_timing.hpp"
#include "provider/m3u_import.hpp"
#include "support/m3u_sample.hpp"
#include "text/white_space.hpp"

namespace {

constexpr size_t kEntries = 100000;

const std::string& sample() {
  static const std::string text = make_m3u_sample(kEntries);
  return text;
}

std::vector<double> g_parse_seconds;  // every timed run; the summary takes medians
std::vector<double> g_split_seconds;

// Resident memory of the process in bytes: the heap and the huge-page blocks the texts are packed in
// alike; 0 where /proc says nothing.
size_t resident_bytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmRSS:")) return static_cast<size_t>(std::strtoull(line.c_str() + 6, nullptr, 10)) * 1024;
  return 0;
}

long page_faults() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

void BM_parse_m3u(benchmark::State& state) {
  const std::string& text = sample();
  size_t items = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Catalog catalog = parse_m3u(text);
    g_parse_seconds.push_back(seconds_since(start));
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
    g_split_seconds.push_back(seconds_since(start));
    benchmark::DoNotOptimize(lines);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["entries/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kEntries),
                                                   benchmark::Counter::kIsRate);
}

// One entry whose "#EXTINF" line holds `kLongLineValues` quoted values, with or without a title after them.
constexpr size_t kLongLineValues = 200000;

std::string long_line_playlist(bool with_title) {
  std::string text = "#EXTM3U\n#EXTINF:-1";
  text.reserve(kLongLineValues * 16 + 64);
  for (size_t i = 0; i < kLongLineValues; ++i) text += " x-key=\"value\"";
  text += with_title ? ",Title\n" : "\n";
  return text + "http://h/1.ts\n";
}

std::vector<double> g_long_titled_seconds;
std::vector<double> g_long_untitled_seconds;

void BM_parse_long_extinf_line(benchmark::State& state) {
  const bool with_title = state.range(0) != 0;
  const std::string text = long_line_playlist(with_title);
  std::vector<double>& seconds = with_title ? g_long_titled_seconds : g_long_untitled_seconds;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Catalog catalog = parse_m3u(text);
    seconds.push_back(seconds_since(start));
    benchmark::DoNotOptimize(catalog);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_parse_m3u)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_parse_long_extinf_line)->ArgName("title")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_split_trimmed_lines)->Unit(benchmark::kMillisecond)->MinTime(1.0);

struct ImportFootprint {
  size_t bytes = 0;  // resident memory the catalogue holds once imported (the text is not counted)
  long faults = 0;   // page faults taken by the import
};

ImportFootprint import_footprint() {
  const std::string& text = sample();
  malloc_trim(0);
  const size_t before = resident_bytes();
  const long faults_before = page_faults();
  const Catalog catalog = parse_m3u(text);
  const long faults = page_faults() - faults_before;
  malloc_trim(0);  // what the import used for a while and gave back is not held
  const size_t after = resident_bytes();
  benchmark::DoNotOptimize(catalog);
  return {after > before ? after - before : 0, faults};
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const double megabytes = static_cast<double>(sample().size()) / 1e6;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const ImportFootprint footprint = import_footprint();
  const size_t catalog_bytes = footprint.bytes;
  std::printf("playlist: %zu entries, %.1f MB\n", kEntries, megabytes);
  std::printf("catalogue resident: %.1f MB, %.0f bytes per entry; page faults of one import: %ld\n",
              static_cast<double>(catalog_bytes) / 1e6, static_cast<double>(catalog_bytes) / kEntries,
              footprint.faults);
  if (!g_parse_seconds.empty() && !g_split_seconds.empty()) {
    const double parse = median(g_parse_seconds), split = median(g_split_seconds);
    std::printf("parse_m3u: %.1f ms median of %zu, %.0f entries/s, %.0f MB/s\n", parse * 1e3,
                g_parse_seconds.size(), kEntries / parse, megabytes / parse);
    std::printf("line split: %.1f ms median of %zu, %.0f MB/s\n", split * 1e3, g_split_seconds.size(),
                megabytes / split);
    std::printf("ratio m3u_parse_vs_line_split = %.2f (goal <= 25)\n", parse / split);
  }
  if (!g_long_titled_seconds.empty() && !g_long_untitled_seconds.empty()) {
    const double titled = median(g_long_titled_seconds), untitled = median(g_long_untitled_seconds);
    std::printf("long #EXTINF line (%zu quoted values): %.2f ms with its title comma, %.2f ms without\n",
                kLongLineValues, titled * 1e3, untitled * 1e3);
    std::printf("ratio long_line_titled_vs_untitled = %.2f (goal <= 3)\n", titled / untitled);
  }
  std::printf("ratio catalog_bytes_vs_text = %.2f (goal <= 1.5)\n",
              static_cast<double>(catalog_bytes) / static_cast<double>(sample().size()));
  return 0;
}
