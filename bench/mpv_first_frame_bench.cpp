// Time from MpvPlayer::play to the first video frame painted, for a file, an MPEG-TS stream and an HLS
// stream (master playlist and one variant) served over loopback HTTP, with the real libmpv drawing into
// a real window's ImGui paint pass. Median of several runs in one process. A baseline: there is no goal.
//
// Needs an X display: run it with DISPLAY set (for example under `Xvfb :99 &` with DISPLAY=:99 and
// LIBGL_ALWAYS_SOFTWARE=1).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "bench_timing.hpp"
#include "playback/mpv_player.hpp"
#include "support/gl_window.hpp"
#include "support/test_media.hpp"
#include "ui/player/video_paint.hpp"

namespace {

struct Rig {
  GlWindow window{640, 400};
  MediaServer server;
  std::shared_ptr<MpvPlayer> player;
  std::string error;
  std::map<std::string, std::vector<double>> seconds;  // per stream form, one entry per run

  Rig() {
    // libmpv keeps a few bytes behind a static pointer; holding our own reference keeps the library
    // mapped after the player unloads it, so that a sanitizer build does not report them as leaked.
    static void* held = dlopen("libmpv.so.2", RTLD_NOW | RTLD_LOCAL);
    (void)held;
    auto start = std::chrono::steady_clock::now();
    auto waker = std::make_shared<Waker>(
        [start]() { return seconds_since(start); });
    MpvSetup setup;
    setup.places = LibraryPlaces{{}, "libmpv.so.2"};
    setup.extra_options = {{"ao", "null"}};
    auto created = MpvPlayer::create(waker, 100.0, 1.0, setup);
    if (created) player = created.value();
    else error = created.error();
  }
  ~Rig() {
    if (player) player->shutdown(true);
  }

  void paint() {
    window.frame([&]() {
      paint_video(*ImGui::GetBackgroundDrawList(), ImVec2(0, 0), ImVec2(640, 400), player);
    });
  }

  // Seconds from play() until a frame of the new file was painted; negative when none came in 30 s.
  double first_frame(const std::string& url) {
    player->command({"stop"});
    for (int i = 0; i < 5; ++i) paint();
    player->drain_events();
    auto start = std::chrono::steady_clock::now();
    uint64_t frames = player->frames_rendered();
    player->play(url, "benchmark");
    bool loaded = false;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
      for (const auto& event : player->drain_events()) {
        if (event.kind == PlayerEvent::FileLoaded) loaded = true;
        if (event.kind == PlayerEvent::Error) return -1.0;
      }
      paint();
      if (loaded && player->frames_rendered() > frames) {
        return seconds_since(start);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1.0;
  }
};

Rig* rig = nullptr;

void first_frame(benchmark::State& state, const char* form, const char* path) {
  for (auto _ : state) {
    double seconds = rig->first_frame(rig->server.url(path));
    if (seconds < 0) {
      state.SkipWithError("no frame within 30 s");
      return;
    }
    rig->seconds[form].push_back(seconds);
    state.SetIterationTime(seconds);
  }
}

constexpr int kRuns = 7;

}  // namespace

BENCHMARK_CAPTURE(first_frame, file, "file", "/file.mkv")
    ->UseManualTime()->Iterations(1)->Repetitions(kRuns)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(first_frame, mpegts, "mpegts", "/stream.ts")
    ->UseManualTime()->Iterations(1)->Repetitions(kRuns)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(first_frame, hls, "hls", "/hls/master.m3u8")
    ->UseManualTime()->Iterations(1)->Repetitions(kRuns)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "mpv_first_frame_bench needs an X display: set DISPLAY (e.g. Xvfb :99 & DISPLAY=:99)\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  Rig shared;
  if (!shared.window.ok() || !shared.player) {
    std::fprintf(stderr, "mpv_first_frame_bench: %s\n",
                 !shared.window.ok() ? shared.window.error().c_str() : shared.error.c_str());
    return 1;
  }
  rig = &shared;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  double file = median(shared.seconds["file"]), ts = median(shared.seconds["mpegts"]),
         hls = median(shared.seconds["hls"]);
  std::printf("first frame after play, median of %d runs: file %.0f ms, MPEG-TS %.0f ms, HLS %.0f ms\n", kRuns,
              file * 1e3, ts * 1e3, hls * 1e3);
  if (file > 0) std::printf("ratio to the file: MPEG-TS %.2fx, HLS %.2fx\n", ts / file, hls / file);
  std::fflush(stdout);
  rig = nullptr;
  return 0;
}
