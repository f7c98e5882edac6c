// The player menus on the real libmpv playing a file with two audio and two subtitle tracks: every menu
// opens with the tracks the player reports, and the second audio track picked in the Audio menu is the
// one the player plays. The interface runs headless so that the test can point and click; the player
// has the OpenGL context of a real window (Xvfb, Mesa's software renderer) for its video.
#include <gtest/gtest.h>

#include <memory>

#include "support/drawn_text.hpp"
#include "support/headless_imgui.hpp"
#include "support/real_player_app.hpp"
#include "ui/player/menu_host.hpp"
#include "ui/widgets/theme.hpp"

namespace {

class RealPlayerMenus : public RealPlayerAppTest {
 protected:
  RealPlayerMenus() : RealPlayerAppTest(640, 400) {}
  void SetUp() override {
    RealPlayerAppTest::SetUp();
    if (HasFatalFailure()) return;
    apply_style_settings(ImGui::GetStyle());
    start();
  }
  void TearDown() override {
    RealPlayerAppTest::TearDown();
    gui.reset();
    ImGui::SetCurrentContext(window_imgui);  // the window releases its own interface context
  }

  // The interface runs headless; the window only lends the player its OpenGL context.
  void frame() override {
    gui->frame([&] { app().update(h.ctx); });
  }
  void click(ImVec2 at) {
    gui->click(at, [&] { app().update(h.ctx); });
  }
  // Opens `menu` and lets it settle at the size of its content.
  void open(PlayerMenu menu) {
    app().playback.player_menu = menu;
    for (int i = 0; i < 4; ++i) frame();
  }

  ImGuiContext* window_imgui = ImGui::GetCurrentContext();
  std::unique_ptr<HeadlessImGui> gui = std::make_unique<HeadlessImGui>();
};

}  // namespace

// ctest: own process
TEST_F(RealPlayerMenus, EveryMenuShowsThePlayersTracksAndTheAudioMenuSwitchesTrack) {
  ASSERT_TRUE(app().playback.player.mpv()) << app().playback.player_error.value_or("");
  Item film = make_item(Kind::Movie, "Test film");
  film.url = server.url("/file.mkv");
  app().play_item(film, "");
  ASSERT_TRUE(frames_until([&] {
    return app().playback.now_playing && app().playback.now_playing->status.is(PlaybackStatus::Playing) &&
           audio_tracks(app().playback.tracks).size() == 2 && subtitle_tracks(app().playback.tracks).size() == 2;
  })) << "the file did not load: " << (app().playback.now_playing ? static_cast<int>(app().playback.now_playing->status.tag) : -1)
         << " " << (app().playback.now_playing ? app().playback.now_playing->status.error : "") << " tracks " << app().playback.tracks.size();
  app().playback.values.paused = true;
  app().playback.player.mpv()->set_pause(true);

  open(PlayerMenu::Subtitles);
  EXPECT_TRUE(find_drawn("English", kSubtitlesMenu));
  EXPECT_TRUE(find_drawn("German \xC2\xB7 Deutsch", kSubtitlesMenu));
  EXPECT_TRUE(find_drawn("Timing", kSubtitlesMenu));
  open(PlayerMenu::Playback);
  EXPECT_TRUE(find_drawn("1\xC3\x97", kPlaybackMenu));
  EXPECT_TRUE(find_drawn("Picture", kPlaybackMenu));
  EXPECT_FALSE(find_drawn("Quality", kPlaybackMenu)) << "one video track";

  open(PlayerMenu::Audio);
  EXPECT_EQ(app().playback.player.mpv()->get_string("aid"), "1");
  const std::optional<ImVec2> french = click_point("French  \xC2\xB7  MP2 mono", kAudioMenu);
  ASSERT_TRUE(french) << "the second audio track is not in the menu";
  click(*french);
  EXPECT_EQ(app().playback.player.mpv()->get_string("aid"), "2");
  ASSERT_TRUE(frames_until([&] {
    for (const Track& track : audio_tracks(app().playback.tracks))
      if (track.selected) return track.lang == "fra";
    return false;
  })) << "the menu does not show the second track selected";
  EXPECT_EQ(app().store.settings.audio_lang, "fra");
}
