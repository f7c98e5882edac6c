#pragma once
// What the whole-frame benchmarks share: a windowless App with one provider playlist, and the median of
// its frames.
#include <chrono>
#include <memory>
#include <vector>

#include "bench_timing.hpp"
#include "support/frame_harness.hpp"

// A windowless App with one provider playlist, active, on a paired device.
inline std::unique_ptr<FramedApp> provider_framed_app() {
  Store store;
  store.playlists = {xtream_playlist(1)};
  store.active = 1;
  store.device_secret = "bench";
  store.device = Device{"A", "B"};
  return std::make_unique<FramedApp>(store, false);
}

// The median of `rounds` frames of `framed` after two warm-up frames, in seconds.
inline double median_of_frames(FramedApp& framed, int rounds) {
  framed.frame();
  framed.frame();
  std::vector<double> times;
  for (int round = 0; round < rounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    framed.frame();
    times.push_back(seconds_since(start));
  }
  return median(std::move(times));
}
