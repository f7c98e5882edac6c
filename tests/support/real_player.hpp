#pragma once
// The real libmpv, set up as the program sets it up plus silent audio, and helpers to wait for what it
// reports.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "playback/mpv_player.hpp"
#include "support/gl_window.hpp"
#include "support/test_media.hpp"
#include "support/wait_until.hpp"

// libmpv keeps a few bytes behind a static pointer for the life of the process. The player unloads the
// library with its last reference, which would make those bytes look leaked to LeakSanitizer; the tests
// hold one reference of their own for the whole run so that the library stays mapped.
inline void hold_system_libmpv() {
  static void* held = dlopen("libmpv.so.2", RTLD_NOW | RTLD_LOCAL);
  (void)held;
}

// The system's libmpv set up as the program sets it up, with silent audio.
inline MpvSetup system_mpv_setup() {
  MpvSetup setup;
  setup.places = LibraryPlaces{{}, "libmpv.so.2"};  // the system's copy
  setup.extra_options = {{"ao", "null"}};
  return setup;
}

// A player factory for AppServices::make_player that makes players on the system's libmpv.
inline auto system_mpv_players() {
  return [](const WakerHandle& waker, double volume, double sub_scale) {
    return MpvPlayer::create(waker, volume, sub_scale, system_mpv_setup());
  };
}

struct RealPlayer {
  std::shared_ptr<std::atomic<int>> repaints = std::make_shared<std::atomic<int>>(0);
  WakerHandle waker;
  std::shared_ptr<MpvPlayer> player;
  std::string error;

  explicit RealPlayer(double volume = 100.0, double sub_scale = 1.0) {
    hold_system_libmpv();
    auto start = std::chrono::steady_clock::now();
    waker = std::make_shared<Waker>(
        [start]() { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); });
    waker->set_poster([count = repaints]() { ++*count; });
    MpvSetup setup = system_mpv_setup();
    if (getenv("KALDORA_MPV_LOG")) {  // shows libmpv's log on the terminal when a test needs a look
      setup.extra_options.push_back({"terminal", "yes"});
      setup.extra_options.push_back({"msg-time", "yes"});
      setup.extra_options.push_back({"msg-level", getenv("KALDORA_MPV_LOG")});
    }
    auto created = MpvPlayer::create(waker, volume, sub_scale, setup);
    if (created) player = created.value();
    else error = created.error();
  }
  ~RealPlayer() {
    if (player) player->shutdown(false);
  }
};

// Drains events every 20 ms into `seen` until `done` holds for them or `seconds` pass (stretched under
// ThreadSanitizer); true when done.
inline bool drain_until(MpvPlayer& player, std::vector<PlayerEvent>& seen,
                        const std::function<bool(const std::vector<PlayerEvent>&)>& done, double seconds = 20.0,
                        const std::function<void()>& each_round = {}) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds * kDeadlineStretch);
  for (;;) {
    for (auto& event : player.drain_events()) seen.push_back(std::move(event));
    if (done(seen)) return true;
    if (std::chrono::steady_clock::now() > until) return false;
    if (each_round) each_round();
    else std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

inline auto has(PlayerEvent::Kind kind) {
  return [kind](const std::vector<PlayerEvent>& events) {
    return std::any_of(events.begin(), events.end(), [&](const PlayerEvent& e) { return e.kind == kind; });
  };
}

inline size_t count_of(const std::vector<PlayerEvent>& events, PlayerEvent::Kind kind) {
  return std::count_if(events.begin(), events.end(), [&](const PlayerEvent& e) { return e.kind == kind; });
}

// A window whose paint pass shows the player's video at kVideoMin..kVideoMax (points), media served on
// loopback, and the real player. libmpv fails a file whose video has nowhere to go, so every test that
// plays something paints while it waits.
class PlayerWindowTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640, kHeight = 400;
  static constexpr ScreenPoint kVideoMin{100, 60}, kVideoMax{420, 300};

  // The video in [min, max] (points) on the whole window, one pixel a point.
  static PaintInfo video_at(ScreenPoint min, ScreenPoint max) {
    PaintInfo info;
    info.rect_min = min;
    info.rect_max = max;
    info.clip_max = ScreenPoint{kWidth, kHeight};
    info.screen_width = kWidth;
    info.screen_height = kHeight;
    return info;
  }

  void SetUp() override {
    ASSERT_TRUE(window.ok()) << window.error();
    ASSERT_TRUE(mpv.player) << mpv.error;
  }
  void TearDown() override {
    if (mpv.player) mpv.player->shutdown(true);
  }
  MpvPlayer& player() { return *mpv.player; }

  // One frame whose paint pass renders the video as `info` says, after the window is cleared.
  void paint(const PaintInfo& info, const std::function<void()>& inspect = {}) {
    window.frame([]() {}, [&]() {
      player().render_frame(info);
      if (inspect) inspect();
    });
  }
  // One frame that paints the video into [min, max].
  void paint(ScreenPoint min = kVideoMin, ScreenPoint max = kVideoMax, const std::function<void()>& inspect = {}) {
    paint(video_at(min, max), inspect);
  }

  // Paints and drains events into `events` until `done` holds or `seconds` pass.
  bool pump(const std::function<bool(const std::vector<PlayerEvent>&)>& done, double seconds = 20.0) {
    return drain_until(player(), events, done, seconds, [&]() {
      paint();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
  }

  GlWindow window{kWidth, kHeight};
  MediaServer server;
  RealPlayer mpv;
  std::vector<PlayerEvent> events;
};
