// The player screen and the mini player over the real libmpv in a real window (Xvfb, Mesa's software
// renderer), read back as pixels: the bars over the letterbox hide after more than 3 s of stillness and
// come back with activity, a file that ends shows the ended panel and no picture, a missing stream the
// error panel, and back on a browsing screen the mini player paints the video in its corner.
#include <gtest/gtest.h>

#include <chrono>

#include "support/real_player_app.hpp"

namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 1280, kHeight = 740;

class PlayerScreenReal : public RealPlayerAppTest {
 protected:
  PlayerScreenReal() : RealPlayerAppTest(kWidth, kHeight) {}
  void SetUp() override {
    RealPlayerAppTest::SetUp();
    if (HasFatalFailure()) return;
    start();
    ASSERT_TRUE(app().playback.player.mpv()) << app().playback.player_error.value_or("");
  }

  void play(const std::string& path, Kind kind = Kind::Movie) {
    Item item = make_item(kind, "Test film");
    item.url = server.url(path);
    window.frame([&] { app().play_item(item, ""); });
  }

  bool status_is(PlaybackStatus::Tag tag) { return app().playback.now_playing && app().playback.now_playing->status.is(tag); }

  // Pixels of a rectangle given in window points from the top-left, as drawn in one more frame.
  std::vector<Rgba> pixels(int x, int y, int width, int height) {
    std::vector<Rgba> read;
    window.frame([&] { app().update(h.ctx); },
                 [&] { read = window.read_pixels(x, kHeight - y - height, width, height); });
    return read;
  }
  // The top bar's back button lies over the letterbox left of the 4:3 picture: lit only while the
  // bars show.
  double back_button_lit() { return lit_share(pixels(20, 16, 48, 44)); }
};

// ctest: own process
TEST_F(PlayerScreenReal, BarsHideAfterThreeStillSecondsAndComeBackWithActivity) {
  play("/live.ts", Kind::Live);  // without end, however slowly the frames come
  ASSERT_TRUE(frames_until([&] { return status_is(PlaybackStatus::Playing) && app().playback.player.mpv()->frames_rendered() > 0; }));
  EXPECT_GT(lit_share(pixels(400, 200, 480, 340)), 0.5) << "no picture";
  EXPECT_GT(back_button_lit(), 0.0) << "the bars are not shown while the stream starts";
  h.gui_now += 3.5;
  EXPECT_EQ(back_button_lit(), 0.0) << "the bars still show after 3.5 still seconds";
  app().playback.last_activity = h.gui_now;  // what a pointer movement or a key stamps
  EXPECT_GT(back_button_lit(), 0.0);
}

TEST_F(PlayerScreenReal, AShortFileEndsInTheFinishedPanelWithoutPicture) {
  play("/file.mkv");
  ASSERT_TRUE(frames_until([&] { return status_is(PlaybackStatus::Ended); }, 30s)) << "the 4 s file did not end";
  // The panel's frame (#140d28) in its top margin, and black where the picture was.
  const std::vector<Rgba> margin = pixels(kWidth / 2 - 200, kHeight / 2 - 105, 40, 4);
  ASSERT_FALSE(margin.empty());
  EXPECT_EQ(margin[0].r, 0x14);
  EXPECT_EQ(margin[0].g, 0x0d);
  EXPECT_EQ(margin[0].b, 0x28);
  EXPECT_EQ(lit_share(pixels(200, 450, 150, 120)), 0.0) << "a picture is painted behind the ended panel";
}

TEST_F(PlayerScreenReal, AMissingStreamShowsTheErrorPanel) {
  play("/missing.mkv");
  ASSERT_TRUE(frames_until([&] { return status_is(PlaybackStatus::Failed); }));
  const std::vector<Rgba> margin = pixels(kWidth / 2 - 200, kHeight / 2 - 105, 40, 4);
  ASSERT_FALSE(margin.empty());
  EXPECT_EQ(margin[0].r, 0x14);
  EXPECT_EQ(margin[0].g, 0x0d);
  EXPECT_EQ(margin[0].b, 0x28);
}

TEST_F(PlayerScreenReal, BackToBrowsingShowsTheVideoInTheMiniPlayer) {
  play("/live.ts", Kind::Live);
  ASSERT_TRUE(frames_until([&] { return status_is(PlaybackStatus::Playing) && app().playback.player.mpv()->frames_rendered() > 0; }));
  app().leave_player();
  ASSERT_FALSE(app().navigation.screen.is(Screen::Player));
  // The 4:3 picture is centred in the 340 x 191.25 box 20 px in from the bottom-right corner.
  const int left = kWidth - 20 - 340, top = static_cast<int>(kHeight - 20 - 233.25);
  ASSERT_TRUE(frames_until([&] { return lit_share(pixels(left + 120, top + 40, 100, 110)) > 0.5; }))
      << "no video in the mini player";
  EXPECT_EQ(lit_share(pixels(left + 2, top + 60, 30, 60)), 0.0) << "the picture left its 16:9 box letterboxed";
}

}  // namespace
