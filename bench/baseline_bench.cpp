// Keeps the benchmark harness building; the real benchmarks sit beside it, one file each.
#include <benchmark/benchmark.h>

#include <string>

static void BM_string_copy(benchmark::State& state) {
  std::string text(1024, 'k');
  for (auto _ : state) {
    std::string copy = text;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_string_copy);

BENCHMARK_MAIN();
