// Filtering the Live TV list of a very large provider: the worst case (a one-character search that
// walks every item and keeps most of them), a category filter, and the per-frame cache hit.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/app_harness.hpp"
#include "app/lists/search_text.hpp"
#include "bench_timing.hpp"

namespace {

constexpr size_t kItems = 100000;
constexpr double kFrameSeconds = 1.0 / 60.0;

std::shared_ptr<const Catalog> big_catalog() {
  static const std::shared_ptr<const Catalog> catalog = [] {
    auto built = std::make_shared<Catalog>();
    const char* words[] = {"News", "Sport", "Movies", "Kids", "Music", "Documentary", "Series", "Local"};
    for (size_t i = 0; i < kItems; ++i) {
      Item item;
      item.kind = Kind::Live;
      item.name = std::string(words[i % 8]) + " Channel " + std::to_string(i) + " HD";
      item.group = std::string("Group ") + std::to_string(i % 250);
      item.search_key = search_text(item.name);
      built->live.items.push_back(std::move(item));
    }
    return built;
  }();
  return catalog;
}

// An application showing the big catalogue, with its live list's category and search set by the caller.
struct Showing {
  AppHarness h;
  App* app = nullptr;
  Showing() {
    Store store;
    store.playlists = {xtream_playlist(1)};
    store.active = 1;
    store.device_secret = "bench";
    store.device = Device{"A", "B"};
    app = &h.start(store);
    app->apply(catalog_msg(1, big_catalog(), h.loads.back().load_seq));
  }
  // A miss: the generation moves on as if a new catalogue had arrived.
  PositionsHandle rebuild() {
    app->catalogue.generation += 1;
    return app->filtered_items(*app->catalogue.catalog, Kind::Live, false);
  }
};

void BM_filter_one_character_search(benchmark::State& state) {
  Showing showing;
  showing.app->navigation.search = "e";
  for (auto _ : state) benchmark::DoNotOptimize(showing.rebuild().get());
}
BENCHMARK(BM_filter_one_character_search)->Unit(benchmark::kMillisecond);

void BM_filter_category(benchmark::State& state) {
  Showing showing;
  showing.app->list_state(Kind::Live).category = "Group 17";
  for (auto _ : state) benchmark::DoNotOptimize(showing.rebuild().get());
}
BENCHMARK(BM_filter_category)->Unit(benchmark::kMillisecond);

void BM_filter_cache_hit(benchmark::State& state) {
  Showing showing;
  showing.app->navigation.search = "  E ";
  showing.rebuild();
  for (auto _ : state) benchmark::DoNotOptimize(showing.app->filtered_items(*showing.app->catalogue.catalog, Kind::Live, false).get());
}
BENCHMARK(BM_filter_cache_hit)->Unit(benchmark::kMicrosecond);

constexpr int kWorstCaseRounds = 20;

// The median of the worst case's rounds, as the other benchmarks report.
double worst_case_seconds() {
  Showing showing;
  showing.app->navigation.search = "e";
  std::vector<double> rounds;
  for (int round = 0; round < kWorstCaseRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(showing.rebuild().get());
    rounds.push_back(seconds_since(start));
  }
  return median(rounds);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double worst = worst_case_seconds();
  std::printf("filter_100k_one_character_ms = %.3f (median of %d rounds)\n", worst * 1000.0, kWorstCaseRounds);
  std::printf("ratio filter_100k_vs_frame = %.4f (goal <= 0.25)\n", worst / kFrameSeconds);
  return 0;
}
