// Poster pipeline throughput: 200 generated 1000 x 1500 JPEG posters decoded (at the decoder's reduced
// size) and fitted into the poster box by six threads, against decoding the same files at full size
// alone with the same threads.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench_timing.hpp"
#include "images/image_cache.hpp"
#include "images/image_decode.hpp"
#include "images/image_shrink.hpp"
#include "support/test_images.hpp"

namespace {

constexpr int kPosters = 200;
constexpr int kThreads = 6;

const std::vector<std::string>& posters() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> out;
    out.reserve(kPosters);
    RgbaImage image = test_images::gradient(1000, 1500);
    // The one image is reused: every pass rewrites the third byte of each pixel (blue in RGBA) to
    // (pixel + i × 37) mod 251, so poster i depends only on i and earlier passes leave no trace;
    // pixel 0 of poster 1 gets 37.
    for (int i = 0; i < kPosters; ++i) {
      // Each poster differs a little, like real artwork would.
      for (size_t p = 0; p < image.pixels.size(); p += 4) image.pixels[p + 2] = static_cast<uint8_t>((p / 4 + i * 37) % 251);
      out.push_back(test_images::jpeg(image, false, 85));
    }
    return out;
  }();
  return files;
}

// Runs `work` on every poster with six threads; returns the wall time in seconds.
double run_on_threads(const std::function<void(const std::string&)>& work) {
  std::atomic<int> next{0};
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      // Each thread claims the next poster index from the shared counter until it passes 200, so
      // every poster is processed exactly once no matter how the threads interleave.
      for (int i = next++; i < kPosters; i = next++) work(posters()[static_cast<size_t>(i)]);
    });
  }
  for (auto& thread : threads) thread.join();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<double> decode_only_seconds;  // every timed run; the summary takes medians
std::vector<double> pipeline_seconds;

void BM_decode_only(benchmark::State& state) {
  // Builds the posters here so that their encoding stays out of the timed runs.
  posters();
  for (auto _ : state) {
    const double seconds = run_on_threads([](const std::string& file) {
      auto image = decode_image(test_images::bytes_of(file));
      benchmark::DoNotOptimize(image);
    });
    // With UseManualTime, the reported time is this wall time of the threaded run rather than the
    // benchmark's own clock.
    state.SetIterationTime(seconds);
    decode_only_seconds.push_back(seconds);
  }
  state.SetItemsProcessed(state.iterations() * kPosters);
}

void BM_decode_and_fit(benchmark::State& state) {
  posters();
  // The budget is made once and is shared by all six threads and every iteration.
  PixelBudget budget(kDecodeByteLimit);
  for (auto _ : state) {
    const double seconds = run_on_threads([&](const std::string& file) {
      auto image = decode_and_fit(test_images::bytes_of(file), budget);
      // A 1000 × 1500 poster fitted by its height to 320 gives a width of 1000 × 320 / 1500 ≈ 213;
      // any other size aborts the run rather than timing wrong work.
      if (!image || image->width != 213 || image->height != 320) std::abort();
      benchmark::DoNotOptimize(image);
    });
    state.SetIterationTime(seconds);
    pipeline_seconds.push_back(seconds);
  }
  state.SetItemsProcessed(state.iterations() * kPosters);
}

BENCHMARK(BM_decode_only)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_decode_and_fit)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Either list stays empty when its benchmark was filtered out, and the ratios below would then
  // divide by a median of 0.
  if (decode_only_seconds.empty() || pipeline_seconds.empty()) return 1;
  const double decode_only = median(decode_only_seconds), pipeline = median(pipeline_seconds);
  std::printf("medians of %zu runs each\n", pipeline_seconds.size());
  std::printf("decode only (full size): %.1f images/s\n", kPosters / decode_only);
  std::printf("decode at a reduced size and fit into %u x %u: %.1f images/s\n", kPosterBox, kPosterBox,
              kPosters / pipeline);
  // Below 1.0 means decoding at the reduced size and fitting takes less time than a full-size
  // decode alone.
  std::printf("ratio image_pipeline_vs_decode_only = %.3f (goal <= 1.0)\n", pipeline / decode_only);
  return 0;
}
