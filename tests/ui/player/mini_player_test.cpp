// The mini player on a browsing screen, in whole frames of a headless App with a stand-in player: its
// place and fixed picture, play/pause, stop and open from the hovered picture, watching an ended video
// again, the LIVE badge and long names.
#include <gtest/gtest.h>

#include "support/drawn_text.hpp"
#include "ui/player/mini_player.hpp"
#include "ui/player/player_host.hpp"
#include "ui/player/player_snapshot.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/widget_host.hpp"

namespace {

// The picture: 20 px in from the window's right and bottom edges under a 233.25 px high frame.
constexpr float kLeft = 1280 - 20 - 340, kTop = 740 - 20 - 233.25f;
const ImVec2 kCentre(kLeft + 170, kTop + 95.6f);
const ImVec2 kStop(kLeft + 340 - 25, kTop + 25);
const ImVec2 kOpen(kLeft + 25, kTop + 25);
const ImVec2 kElsewhere(kLeft + 70, kTop + 160);

struct MiniHost : PlayerHost {
  explicit MiniHost(Kind kind = Kind::Live, std::string name = "News 24") {
    play(kind, std::move(name));
    loaded();
    app.leave_player();
    frame();
  }
  bool hovered(std::string_view label) {
    ImGuiWindow* window = window_named(kMiniPlayer);
    return window != nullptr && ImGui::GetCurrentContext()->HoveredId == ImHashStr(label.data(), label.size(), window->ID);
  }
};

TEST(MiniPlayer, FixedPictureInTheBottomRightCorner) {
  MiniHost host;
  ImGuiWindow* window = window_named(kMiniPlayer);
  ASSERT_NE(window, nullptr);
  EXPECT_FLOAT_EQ(window->Pos.x, kLeft);
  EXPECT_FLOAT_EQ(window->Pos.x + window->Size.x, 1260);
  EXPECT_FLOAT_EQ(window->Pos.y + window->Size.y, 720);
  host.player->ints["video-params/w"] = 400;
  host.player->ints["video-params/h"] = 1000;  // a tall picture keeps the 16:9 box
  host.frame();
  Painted black = painted(palette::black, window->Name);
  EXPECT_FLOAT_EQ(black.max.x - black.min.x, 340);
  EXPECT_NEAR(black.max.y - black.min.y, 191.25, 0.01);
}

TEST(MiniPlayer, CentreButtonPausesAndShowsPlayWhilePaused) {
  MiniHost host;
  host.move_to(kCentre);
  EXPECT_TRUE(host.hovered("\xE2\x8F\xB8")) << "⏸ while playing";
  host.click(kCentre);
  EXPECT_EQ(host.player->pauses, std::vector<bool>{true});
  EXPECT_TRUE(host.app.playback.values.paused);
  EXPECT_FALSE(host.app.navigation.screen.is(Screen::Player)) << "pausing opened the player";
  host.player->flags["pause"] = true;
  host.move_to(kCentre);
  EXPECT_TRUE(host.hovered("\xE2\x96\xB6")) << "▶ while paused";
}

TEST(MiniPlayer, StopDoesNotOpenThePlayer) {
  MiniHost host;
  host.click(kStop);
  EXPECT_FALSE(host.app.playback.now_playing);
  EXPECT_FALSE(host.app.navigation.screen.is(Screen::Player));
  host.frame();
  EXPECT_EQ(window_named(kMiniPlayer), nullptr);
}

TEST(MiniPlayer, OpenButtonAndAClickElsewhereOnThePictureOpenThePlayer) {
  for (ImVec2 at : {kOpen, kElsewhere}) {
    MiniHost host;
    host.h.gui_now += 30;
    host.click(at);
    EXPECT_TRUE(host.app.navigation.screen.is(Screen::Player));
    EXPECT_DOUBLE_EQ(host.app.playback.last_activity, host.h.gui_now);
    EXPECT_TRUE(host.player->pauses.empty());
  }
}

// Once the stream ended, pausing does nothing: the control in the middle plays it again, and sits below
// the word "Finished", which stays readable under the hovering pointer.
TEST(MiniPlayer, EndedStateOffersWatchAgainBelowTheWordFinished) {
  MiniHost host(Kind::Movie, "Short film");
  host.player->events.push_back(PlayerEvent{PlayerEvent::EndOfFile, ""});
  host.frame();
  ASSERT_TRUE(host.app.playback.now_playing->status.is(PlaybackStatus::Ended));
  host.move_to(kCentre);
  const std::optional<DrawnText> finished = find_drawn("Finished", kMiniPlayer);
  ASSERT_TRUE(finished.has_value()) << all_drawn_text();
  host.move_to(finished->centre());
  EXPECT_FALSE(host.hovered("\xE2\x8F\xB8")) << "the pause button over the word";
  EXPECT_FALSE(host.hovered("\xE2\x9F\xB2")) << "a button over the word";
  const std::optional<DrawnText> again = find_drawn("\xE2\x9F\xB2", kMiniPlayer);
  ASSERT_TRUE(again.has_value()) << "no watch-again button\n" << all_drawn_text();
  EXPECT_GT(again->min.y, finished->max.y);
  host.move_to(again->centre());
  EXPECT_TRUE(host.hovered("\xE2\x9F\xB2"));
  const size_t plays = host.player->played.size();
  host.click(again->centre());
  EXPECT_TRUE(host.player->pauses.empty());
  EXPECT_EQ(host.player->played.size(), plays + 1) << "played again";
  EXPECT_FALSE(host.app.playback.now_playing->status.is(PlaybackStatus::Ended));
}

TEST(MiniPlayer, AFailedStreamIsTriedAgainFromTheMiddle) {
  MiniHost host;
  host.fail("The stream could not be opened");
  ASSERT_TRUE(host.app.playback.now_playing->status.is(PlaybackStatus::Failed));
  host.move_to(kCentre);
  EXPECT_TRUE(host.hovered("\xE2\x9F\xB2"));
  const size_t plays = host.player->played.size();
  host.click(kCentre);
  EXPECT_EQ(host.player->played.size(), plays + 1);
}

TEST(MiniPlayer, LiveBadgeOnlyForChannels) {
  const ImU32 badge = palette::rgb(0x00e5f0);
  MiniHost channel(Kind::Live);
  EXPECT_GT(painted_count(badge, kMiniPlayer), 0);
  MiniHost film(Kind::Movie);
  EXPECT_EQ(painted_count(badge, kMiniPlayer), 0);
}

// The mini player is drawn on every frame of every screen while something plays: it shows the playing
// item's own name and logo in place rather than copies made per frame.
TEST(MiniPlayer, DrawsThePlayingItemsOwnTexts) {
  MiniHost host(Kind::Live, "A channel whose name is longer than a string keeps inside itself");
  NowPlaying& playing = *host.app.playback.now_playing;
  playing.item.logo = "https://images.example/logos/a-channel-with-a-long-logo-address.png";
  const MiniPlayerInput input = mini_player_input(host.app, playing.item, playing.status, player_snapshot(host.app));
  EXPECT_EQ(input.name.data(), playing.item.name.data());
  EXPECT_EQ(input.logo.data(), playing.item.logo.data());
}

TEST(MiniPlayer, LongNameStaysOnOneRowInsideTheFrame) {
  MiniHost host(Kind::Live, "A channel whose name is far too long to fit the small player's title row at all");
  Painted name = painted(palette::text, "##mini_player");
  ASSERT_GT(name.count, 0);
  EXPECT_LE(name.max.x, 1260 - 14 + 1);
  EXPECT_LT(name.max.y - name.min.y, 20) << "the name took more than one row";
}

}  // namespace
