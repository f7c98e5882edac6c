// Video drawn by the real libmpv inside the paint pass of a real window (Xvfb, Mesa's software
// renderer), read back from the window's pixels.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include "playback/mpv_player.hpp"
#include "support/real_player.hpp"

using Kind = PlayerEvent::Kind;

class MpvRenderTest : public PlayerWindowTest {
 protected:
  // Plays `url` and paints until the player has shown `frames` video frames in all.
  bool play_until_frames(const std::string& url, uint64_t frames = 3) {
    player().play(url, "video");
    return pump([&](const auto& seen) { return has(Kind::FileLoaded)(seen) && player().frames_rendered() >= frames; },
                30.0);
  }

  // Share of lit pixels in a rectangle of the window (pixels, bottom-left origin) after one more paint.
  double lit_in(int left, int bottom, int width, int height) {
    double share = 0;
    paint(kVideoMin, kVideoMax, [&]() { share = lit_share(window.read_pixels(left, bottom, width, height)); });
    return share;
  }
};

// ctest: own process
TEST_F(MpvRenderTest, TheRectangleShowsTheVideoAndNothingOutsideIt) {
  ASSERT_TRUE(play_until_frames(server.url("/live.ts")));
  EXPECT_EQ(player().get_int64("video-params/w"), 320);
  EXPECT_EQ(player().get_int64("video-params/h"), 240);
  // The target is 320x240 px; its bottom edge lies 400 - 300 = 100 px above the window's.
  EXPECT_GT(lit_in(100, 100, 320, 240), 0.5);
  EXPECT_EQ(lit_in(0, 0, 90, kHeight), 0.0);      // left of it
  EXPECT_EQ(lit_in(430, 0, 210, kHeight), 0.0);   // right of it
  EXPECT_EQ(lit_in(100, 0, 320, 90), 0.0);        // below it
  EXPECT_EQ(lit_in(100, 350, 320, 50), 0.0);      // above it
}

TEST_F(MpvRenderTest, FramesAreCountedAndPaintsStampedWhileTheVideoMoves) {
  ASSERT_TRUE(play_until_frames(server.url("/live.ts")));
  uint64_t before = player().frames_rendered();
  pump([&](const auto&) { return player().frames_rendered() >= before + 10; });
  EXPECT_GE(player().frames_rendered(), before + 10);
  // Paints are stamped on the GUI clock (the waker's). The stamp lies between these two readings,
  // however long the paint took on a busy machine.
  const double painting = mpv.waker->now();
  paint();
  const double painted = mpv.waker->now();
  EXPECT_TRUE(player().rendered_recently_at(painting + 0.9));
  EXPECT_FALSE(player().rendered_recently_at(painted + 1.1));

  // Paused, paints go on but no new frames arrive.
  player().set_pause(true);
  for (int i = 0; i < 10; ++i) paint();
  uint64_t paused_at = player().frames_rendered();
  for (int i = 0; i < 10; ++i) {
    paint();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(player().frames_rendered(), paused_at);
  // The last paint before this one ended at least 20 ms ago: only this paint's stamp is this recent.
  const double paused_paint = mpv.waker->now();
  paint();
  EXPECT_TRUE(player().rendered_recently_at(paused_paint + 0.99));
}

TEST_F(MpvRenderTest, EachStreamFormShowsItsPicture) {
  for (const char* path : {"/file.mkv", "/stream.ts", "/hls/master.m3u8"}) {
    events.clear();
    ASSERT_TRUE(play_until_frames(server.url(path), player().frames_rendered() + 3)) << path;
    EXPECT_GT(lit_in(100, 100, 320, 240), 0.5) << path;
  }
}

TEST_F(MpvRenderTest, AStreamStartedWithoutTheGlContextGetsItsPictureAtTheFirstPaint) {
  window.set_current(false);
  player().play(server.url("/live.ts"), "early");
  // Nothing reaches libmpv before a paint can give the file a place for its video.
  drain_until(player(), events, [](const auto&) { return false; }, 0.5);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(player().get_string("path"));
  window.set_current(true);
  ASSERT_TRUE(pump([&](const auto& seen) { return has(Kind::FileLoaded)(seen) && player().frames_rendered() >= 3; }));
  EXPECT_GT(lit_in(100, 100, 320, 240), 0.5);
  EXPECT_EQ(count_of(events, Kind::Error), 0u);
}

TEST_F(MpvRenderTest, OnlyTheClipRectangleIsCovered) {
  ASSERT_TRUE(play_until_frames(server.url("/live.ts")));
  PaintInfo clipped = video_at(kVideoMin, kVideoMax);
  clipped.clip_min = ScreenPoint{100, 60};  // the left half of the target
  clipped.clip_max = ScreenPoint{260, 300};
  double left_half = 0, right_half = 0;
  paint(clipped, [&]() {
    left_half = lit_share(window.read_pixels(100, 100, 160, 240));
    right_half = lit_share(window.read_pixels(262, 100, 158, 240));
  });
  EXPECT_GT(left_half, 0.5);
  EXPECT_EQ(right_half, 0.0);
}

TEST_F(MpvRenderTest, FramebufferBindingsSurviveAndSizeChangesRebuild) {
  ASSERT_TRUE(play_until_frames(server.url("/live.ts")));
  GLint draw = -1, read = -1;
  paint(kVideoMin, kVideoMax, [&]() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  });
  EXPECT_EQ(draw, 0);
  EXPECT_EQ(read, 0);

  // A smaller rectangle, as the mini player draws: the picture follows it.
  double share = 0;
  for (int i = 0; i < 3; ++i) {
    paint(ScreenPoint{10, 10}, ScreenPoint{170, 100},
          [&]() { share = lit_share(window.read_pixels(10, 300, 160, 90)); });
  }
  EXPECT_GT(share, 0.5);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MpvRenderTest, AnEmptyRectangleRendersNothing) {
  player().play(server.url("/live.ts"), "collapsed");
  ASSERT_TRUE(drain_until(player(), events, has(Kind::FileLoaded), 20.0, [&]() {
    paint(ScreenPoint{100, 100}, ScreenPoint{100.4f, 300});  // rounds to 0 pixels wide
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }));
  EXPECT_EQ(player().frames_rendered(), 0u);
  EXPECT_FALSE(player().rendered_recently());
}

TEST_F(MpvRenderTest, AfterShutdownAPaintDrawsNothing) {
  ASSERT_TRUE(play_until_frames(server.url("/live.ts")));
  player().shutdown(true);
  uint64_t frames = player().frames_rendered();
  EXPECT_EQ(lit_in(100, 100, 320, 240), 0.0);
  EXPECT_EQ(player().frames_rendered(), frames);
}

TEST(PixelRect, EdgesRoundToPixelsAndClipToTheScreen) {
  EXPECT_EQ(to_pixel_rect(ScreenPoint{100, 60}, ScreenPoint{420, 300}, 1.0f, 640, 400),
            (PixelRect{100, 100, 320, 240}));
  EXPECT_EQ(to_pixel_rect(ScreenPoint{10.4f, 10.6f}, ScreenPoint{20.5f, 20.0f}, 2.0f, 640, 400),
            (PixelRect{21, 360, 20, 19}));
  EXPECT_EQ(to_pixel_rect(ScreenPoint{-50, -50}, ScreenPoint{50, 50}, 1.0f, 640, 400), (PixelRect{0, 350, 50, 50}));
  EXPECT_EQ(to_pixel_rect(ScreenPoint{600, 380}, ScreenPoint{700, 450}, 1.0f, 640, 400), (PixelRect{600, 0, 40, 20}));
  EXPECT_EQ(to_pixel_rect(ScreenPoint{100, 100}, ScreenPoint{100.4f, 300}, 1.0f, 640, 400).width, 0);
}
