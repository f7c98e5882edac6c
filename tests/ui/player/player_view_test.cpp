// The player screen in whole frames of a headless App with a stand-in player: when the bars and the
// pointer hide, the top bar's stop, the seek bar seeking on release, the volume slider saving once, the
// menu buttons, a double click on the picture, and the error and ended panels' buttons.
#include <gtest/gtest.h>

#include "support/heap_count.hpp"
#include "ui/player/control_bar.hpp"
#include "ui/player/player_host.hpp"
#include "ui/player/player_view.hpp"
#include "ui/widgets/palette.hpp"

namespace {

const ImVec2 kPicture(640, 370);  // the middle of the 1280 x 740 window, on the bare picture

// After exactly 3.0 still seconds the bars and cursor still show. Another 0.05 s tips it past the
// limit, and then the cursor is hidden as well (ImGuiMouseCursor_None). Any later pointer move
// counts as activity.
TEST(PlayerView, BarsAndPointerHideAfterThreeStillSecondsAndComeBackOnMovement) {
  PlayerHost host;
  host.play(Kind::Movie);
  host.move_to(kPicture);
  host.loaded();
  ASSERT_TRUE(host.app.playback.now_playing->status.is(PlaybackStatus::Playing));
  EXPECT_TRUE(controls_shown());
  host.wait(3.0);
  EXPECT_TRUE(controls_shown()) << "3.0 s is not yet more than 3.0 s";
  EXPECT_NE(ImGui::GetMouseCursor(), ImGuiMouseCursor_None);
  host.wait(0.05);
  EXPECT_FALSE(controls_shown());
  EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_None);
  host.move_to(ImVec2(600, 300));
  EXPECT_TRUE(controls_shown()) << "moving the pointer brings them back in the next frame";
}

TEST(PlayerView, BarsStayWhilePausedDraggingOrWithAMenuOpen) {
  PlayerHost host;
  host.play(Kind::Movie);
  host.loaded();
  // The paused state is read from the player's "pause" flag. Each condition is tried alone, after
  // the previous one is cleared. Each is given 10 still seconds, which would otherwise hide the
  // bars.
  host.player->flags["pause"] = true;
  host.wait(10);
  EXPECT_TRUE(controls_shown()) << "paused";
  // Even while paused the screen asks for a repaint within about 0.4 s. This ensures the hide is
  // drawn soon after play resumes, without waiting for input.
  EXPECT_LT(host.next_repaint(), 0.41) << "a repaint comes in time for them to hide";
  host.player->flags["pause"] = false;
  host.app.playback.player_menu = PlayerMenu::Audio;
  host.wait(10);
  EXPECT_TRUE(controls_shown()) << "menu open";
  host.app.playback.player_menu.reset();
  host.app.playback.seek_drag = 0.5f;
  host.wait(10);
  EXPECT_TRUE(controls_shown()) << "seek drag";
}

TEST(PlayerView, StopInTheTopBarReturnsAtOnceWithoutTheControlBar) {
  PlayerHost host;
  host.app.navigation.screen = Screen::browse(Kind::Movie);
  host.play(Kind::Movie);
  host.loaded();
  // The stop button is searched along the top bar's row at y 40, between x 1270 and 1100 at its
  // right end.
  std::optional<ImVec2> stop = host.find("\xE2\x9C\x96", kPlayerBody, 40, 1270, 1100);
  ASSERT_TRUE(stop) << "no stop button at the top bar's right end";
  host.click(*stop);
  EXPECT_FALSE(host.app.playback.now_playing);
  EXPECT_EQ(host.app.navigation.screen, Screen::browse(Kind::Movie));
  // In the frame of the click, playback ends and the screen returns to the browse screen set
  // before play. The control bar's 220-alpha black shade must not be painted in that frame, and
  // "stop" is the last command sent.
  EXPECT_EQ(painted_count(IM_COL32(0, 0, 0, 220), kPlayerBody), 0) << "the control bar's shade was drawn";
  ASSERT_FALSE(host.player->commands.empty());
  EXPECT_EQ(host.player->commands.back(), std::vector<std::string>{"stop"});
}

TEST(PlayerView, BackInTheTopBarKeepsPlaying) {
  PlayerHost host;
  host.play(Kind::Live, "News 24");
  host.loaded();
  // Back is searched at the top bar's left end. Unlike stop, it keeps now_playing and only moves
  // navigation to Home.
  std::optional<ImVec2> back = host.find("\xE2\x80\xB9", kPlayerBody, 40, 20, 120);
  ASSERT_TRUE(back);
  host.click(*back);
  EXPECT_TRUE(host.app.playback.now_playing);
  EXPECT_EQ(host.app.navigation.screen, Screen{Screen::Home});
}

TEST(PlayerView, SeekBarSeeksOnReleaseOnlyAlsoOutsideTheStrip) {
  PlayerHost host;
  host.play(Kind::Movie);
  host.player->doubles["duration"] = 200;
  host.player->doubles["time-pos"] = 20;
  host.loaded();
  // The strip runs 24 px inside both edges, 104 to 82 px above the bottom.
  const float y = 740 - 104 + 11, left = 24, width = 1280 - 48;
  ImGuiIO& io = host.gui.io();
  host.move_to(ImVec2(left + width / 4, y));
  io.MouseDown[0] = true;
  host.frame();
  ASSERT_TRUE(host.app.playback.seek_drag) << "pressing on the strip starts a drag";
  EXPECT_NEAR(*host.app.playback.seek_drag, 0.25f, 0.01f);
  host.move_to(ImVec2(left + width / 2, y));
  EXPECT_NEAR(*host.app.playback.seek_drag, 0.5f, 0.01f);
  EXPECT_TRUE(host.player->absolute_seeks.empty()) << "no seek while dragging";
  // Releasing far right of and above the strip still seeks, with the fraction clamped to 1: 1.0 ×
  // 200 s duration = 200 s. A click at a tenth of the width seeks to 0.1 × 200 = 20 s.
  host.move_to(ImVec2(1279, 100));  // past the strip's right end, well above it
  io.MouseDown[0] = false;
  host.frame();
  ASSERT_EQ(host.player->absolute_seeks.size(), 1u);
  EXPECT_DOUBLE_EQ(host.player->absolute_seeks[0], 200);
  EXPECT_FALSE(host.app.playback.seek_drag);

  host.click(ImVec2(left + width / 10, y));
  ASSERT_EQ(host.player->absolute_seeks.size(), 2u) << "a plain click seeks too";
  EXPECT_NEAR(host.player->absolute_seeks[1], 20, 0.5);
}

TEST(PlayerView, LiveItemsAndUnknownLengthsHaveNoSeekBar) {
  for (Kind kind : {Kind::Live, Kind::Movie}) {
    PlayerHost host;
    host.play(kind);
    // A live item gets no seek bar even with a known duration of 500. A movie of duration 0 gets
    // none either. A press at the strip's height then starts no drag, sends no seek, and paints
    // none of the strip's grey track.
    host.player->doubles["duration"] = kind == Kind::Live ? 500 : 0;
    host.loaded();
    host.click(ImVec2(640, 740 - 104 + 11));
    EXPECT_FALSE(host.app.playback.seek_drag);
    EXPECT_TRUE(host.player->absolute_seeks.empty());
    EXPECT_EQ(painted_count(IM_COL32(133, 133, 133, 60), kPlayerBody), 0);
  }
}

TEST(PlayerView, VolumeSliderChangesContinuouslyAndSavesOnceWhenTheDragEnds) {
  PlayerHost host;
  host.play(Kind::Movie);
  host.loaded();
  // 740 - 104 + 22 + 4 + 22 = 684 is the toolbar row below the seek strip.
  const float row_y = 740 - 104 + 22 + 4 + 22;
  std::optional<ImVec2> slider = host.find("##volume", kPlayerBody, row_y, 1250, 900);
  ASSERT_TRUE(slider) << "no volume slider in the toolbar";
  const int saves_before = host.h.saves;
  ImGuiIO& io = host.gui.io();
  io.MouseDown[0] = true;
  host.frame();
  // Each move in the drag sends a volume to the player, so there are at least three, but none is
  // saved yet. After release the test allows two frames, then expects exactly one save of the same
  // value as playback.values.
  for (float dx : {-40.0f, -60.0f, -80.0f}) host.move_to(ImVec2(slider->x + dx, slider->y));
  EXPECT_GE(host.player->volumes.size(), 3u);
  EXPECT_EQ(host.h.saves, saves_before) << "saved during the drag";
  io.MouseDown[0] = false;
  host.frame();
  host.frame();
  EXPECT_EQ(host.h.saves, saves_before + 1);
  EXPECT_DOUBLE_EQ(host.h.last_saved.settings.volume, host.app.playback.values.volume);
  EXPECT_LT(host.app.playback.values.volume, 100);
}

// The toolbar is drawn on every frame while the bars show: frames in which nothing changes copy no
// text and build no list for it, whichever buttons it holds.
TEST(PlayerView, ToolbarTakesNothingFromTheHeapOnUnchangedFrames) {
  for (const bool muted : {false, true}) {
    PlayerHost host;
    host.play(Kind::Live);  // with the channel list's button
    host.loaded();
    if (muted) host.app.toggle_mute();
    uint64_t blocks = 0;
    // The count is overwritten each loop, so only the third frame is checked. Earlier frames may
    // allocate while first building the toolbar.
    for (int frame = 0; frame < 3; ++frame) {
      host.gui.frame([&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1280, 100));
        ImGui::Begin("toolbar", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        blocks = heap_blocks_taken_by([&] { player_toolbar(host.app, 1250, 50); });
        ImGui::End();
      });
    }
    EXPECT_EQ(blocks, 0u) << (muted ? "muted" : "sound on");
  }
}

TEST(PlayerView, MenuButtonsOpenCloseAndSwitch) {
  PlayerHost host;
  host.play(Kind::Live);
  host.loaded();
  const float row_y = 740 - 104 + 22 + 4 + 22;
  std::optional<ImVec2> audio = host.find("\xF0\x9F\x8E\xA7", kPlayerBody, row_y, 1250, 900);
  std::optional<ImVec2> subtitles = host.find("CC", kPlayerBody, row_y, 1250, 900);
  std::optional<ImVec2> channels = host.find("\xF0\x9F\x93\xBA", kPlayerBody, row_y, 1250, 900);
  ASSERT_TRUE(audio && subtitles && channels);
  // A second menu's button switches straight to that menu, while the open menu's own button closes
  // it. The channel list button exists only for live items.
  host.click(*audio);
  EXPECT_EQ(host.app.playback.player_menu, PlayerMenu::Audio);
  host.click(*subtitles);
  EXPECT_EQ(host.app.playback.player_menu, PlayerMenu::Subtitles);
  host.click(*subtitles);
  EXPECT_FALSE(host.app.playback.player_menu);

  PlayerHost film;
  film.play(Kind::Movie);
  film.loaded();
  EXPECT_FALSE(film.find("\xF0\x9F\x93\xBA", kPlayerBody, row_y, 1250, 900)) << "channel list for a movie";
}

TEST(PlayerView, DoubleClickOnThePictureTogglesFullscreenASingleClickDoesNothing) {
  PlayerHost host;
  host.play(Kind::Movie);
  host.loaded();
  host.click(kPicture);
  // A single click requests no fullscreen change. The one-second waits keep a previous click from
  // pairing with the next into a double click. Each double click records the requested state, true
  // and then false.
  EXPECT_TRUE(host.h.fullscreen_calls.empty());
  host.wait(1.0);
  host.double_click(kPicture);
  EXPECT_EQ(host.h.fullscreen_calls, std::vector<bool>{true});
  EXPECT_TRUE(host.app.playback.fullscreen);
  host.wait(1.0);
  host.double_click(kPicture);
  EXPECT_EQ(host.h.fullscreen_calls, (std::vector<bool>{true, false}));
}

// The error panel's buttons: the primary one is painted in the button colour, the two others in the
// raised fill, side by side.
TEST(PlayerView, ErrorPanelTryAgainOpenElsewhereAndBack) {
  PlayerHost host;
  host.h.launch_answer = std::string("VLC");
  host.play(Kind::Live, "News 24");
  host.fail("HLS missing");  // the channel's MPEG-TS address is tried next
  // A live channel needs both addresses to fail before the Failed status. The secondary buttons'
  // row is found as the vertical span of raised-fill vertices between y 260 and 560, and labels
  // are searched at its middle.
  host.fail("loading failed");
  ASSERT_TRUE(host.app.playback.now_playing->status.is(PlaybackStatus::Failed));
  ImGuiWindow* body = window_named(kPlayerBody);
  ASSERT_NE(body, nullptr);
  const ImU32 raised = palette::raised_fill;  // the secondary buttons, below the panel's top at 260
  float top = 1e9f, bottom = 0;
  for (const ImDrawVert& v : body->DrawList->VtxBuffer)
    if (v.col == raised && v.pos.y > 260 && v.pos.y < 560) top = std::min(top, v.pos.y), bottom = std::max(bottom, v.pos.y);
  ASSERT_LT(top, bottom) << "no secondary buttons painted";
  std::optional<ImVec2> open = host.find("Open in VLC", kPlayerBody, (top + bottom) / 2, 420, 860);
  ASSERT_TRUE(open) << "no \"Open in VLC\" button";
  host.click(*open);
  ASSERT_EQ(host.h.launches.size(), 1u);
  EXPECT_EQ(host.h.launches[0].title, "News 24");

  std::optional<ImVec2> again = host.find("\xF0\x9F\x94\x84  Try again", kPlayerBody, open->y, 420, 860);
  ASSERT_TRUE(again);
  const size_t plays = host.player->played.size();
  // Try again starts one more play and goes back to Loading. After another failure, Back ends
  // playback.
  host.click(*again);
  EXPECT_EQ(host.player->played.size(), plays + 1);
  EXPECT_TRUE(host.app.playback.now_playing->status.is(PlaybackStatus::Loading));

  host.fail("again");
  std::optional<ImVec2> back = host.find("Back", kPlayerBody, open->y, 420, 860);
  ASSERT_TRUE(back);
  host.click(*back);
  EXPECT_FALSE(host.app.playback.now_playing);
}

TEST(PlayerView, EndedPanelWatchAgainAndBack) {
  PlayerHost host;
  host.app.navigation.screen = Screen{Screen::Recent};
  host.play(Kind::Movie, "Short film");
  host.loaded();
  // An EndOfFile event from the player, handled in the next frame, brings the Ended panel. Watch
  // again keeps the screen playback will return to, and Back after the second end lands on it.
  host.player->events.push_back(PlayerEvent{PlayerEvent::EndOfFile, ""});
  host.frame();
  ASSERT_TRUE(host.app.playback.now_playing->status.is(PlaybackStatus::Ended));
  std::optional<ImVec2> again = host.find("\xE2\x9F\xB2  Watch again", kPlayerBody, 370, 400, 880);
  ASSERT_TRUE(again);
  host.click(*again);
  EXPECT_TRUE(host.app.playback.now_playing->status.is(PlaybackStatus::Loading));
  EXPECT_EQ(host.app.playback.now_playing->return_screen, Screen{Screen::Recent});

  host.player->events.push_back(PlayerEvent{PlayerEvent::EndOfFile, ""});
  host.frame();
  std::optional<ImVec2> back = host.find("Back", kPlayerBody, again->y, 400, 880);
  ASSERT_TRUE(back);
  host.click(*back);
  EXPECT_FALSE(host.app.playback.now_playing);
  EXPECT_EQ(host.app.navigation.screen, Screen{Screen::Recent});
}

TEST(PlayerView, PanelFrameIsExactly470WideOnAWideWindowWhateverTheTexts) {
  PlayerHost host;
  host.play(Kind::Movie, "A film with a name long enough to need more than one row in the finished panel");
  host.loaded();
  host.player->events.push_back(PlayerEvent{PlayerEvent::EndOfFile, ""});
  // Two frames after the end let the panel settle at its final size. Its window-fill vertices span
  // 1280 - 40 capped at 470, within 1.5 px, however long the title wraps.
  host.frame();
  host.frame();
  ImGuiWindow* body = window_named(kPlayerBody);
  ASSERT_NE(body, nullptr);
  float min_x = 1e9f, max_x = -1e9f;
  for (const ImDrawVert& v : body->DrawList->VtxBuffer) {
    if (v.col != palette::window_fill) continue;
    min_x = std::min(min_x, v.pos.x);
    max_x = std::max(max_x, v.pos.x);
  }
  EXPECT_NEAR(max_x - min_x, 470, 1.5);
}

}  // namespace
