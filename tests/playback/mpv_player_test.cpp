// The real libmpv driven through the player's commands, properties and events, on media served over
// loopback HTTP.
#include "playback/mpv_player.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "support/real_player.hpp"
#include "playback/stream_address.hpp"

using Kind = PlayerEvent::Kind;

using MpvPlayerTest = PlayerWindowTest;

// ctest: own process
TEST_F(MpvPlayerTest, StartUpOptionsReadBack) {
  // Each value read back must match what the start-up options set.
  EXPECT_EQ(player().get_double("volume"), 100.0);
  EXPECT_EQ(player().get_double("volume-max"), 150.0);
  EXPECT_EQ(player().get_double("sub-scale"), 1.0);
  EXPECT_EQ(player().get_string("hwdec"), "auto-safe");
  EXPECT_EQ(player().get_string("user-agent"), "VLC/3.0.21 LibVLC/3.0.21");
  EXPECT_EQ(player().get_string("audio-client-name"), "KALDORA VIEW");
  EXPECT_TRUE(player().get_flag("idle-active"));
}

TEST_F(MpvPlayerTest, NothingPendingGivesNoEvents) { EXPECT_TRUE(player().drain_events().empty()); }

// Unknown properties read back as empty results of every type, never as a default value.
TEST_F(MpvPlayerTest, UnknownPropertiesReadAsNothing) {
  EXPECT_FALSE(player().get_flag("no-such-property"));
  EXPECT_FALSE(player().get_double("no-such-property"));
  EXPECT_FALSE(player().get_int64("no-such-property"));
  EXPECT_FALSE(player().get_string("no-such-property"));
}

TEST_F(MpvPlayerTest, AFileLoadsPlaysToItsEndAndAsksForRepaints) {
  // The 4 s file plays at a hundredth of its speed until it has been looked at: on a busy machine the
  // test may see its start only seconds later, when at full speed it would have ended.
  player().set_property("speed", "0.01");
  player().play(server.url("/file.mkv"), "Test \xFF film");
  ASSERT_TRUE(pump(has(Kind::FileLoaded)));
  EXPECT_EQ(events.front().kind, Kind::StartFile);
  EXPECT_EQ(player().get_string("media-title"), "Test \xEF\xBF\xBD film");  // invalid UTF-8 replaced
  EXPECT_FALSE(player().get_flag("pause"));
  EXPECT_NEAR(player().get_double("duration").value_or(0), 4.0, 0.2);
  // Five tracks. Entry 1 is English audio, entry 2 has French as its language, and entry 3 is a
  // subtitle track.
  EXPECT_EQ(player().get_int64("track-list/count"), 5);
  EXPECT_EQ(player().get_string("track-list/1/type"), "audio");
  EXPECT_EQ(player().get_string("track-list/1/lang"), "eng");
  EXPECT_EQ(player().get_string("track-list/2/lang"), "fra");
  EXPECT_EQ(player().get_string("track-list/3/type"), "sub");
  EXPECT_GT(*mpv.repaints, 0);  // the wakeup callback asked the GUI to repaint

  // Back to full speed so the end of the file arrives within the wait.
  player().set_property("speed", "1");
  ASSERT_TRUE(pump(has(Kind::EndOfFile)));
  EXPECT_EQ(count_of(events, Kind::Error), 0u);
  EXPECT_EQ(count_of(events, Kind::EndOfFile), 1u);
}

TEST_F(MpvPlayerTest, StreamsOverHttpLoad) {
  for (const char* path : {"/stream.ts", "/live.ts", "/hls/master.m3u8"}) {
    // Events are cleared for each address, so the counts belong to that address alone.
    events.clear();
    player().play(server.url(path), path);
    EXPECT_TRUE(pump(has(Kind::FileLoaded))) << path;
    EXPECT_EQ(count_of(events, Kind::Error), 0u) << path;
    EXPECT_EQ(count_of(events, Kind::EndOfFile), 0u) << path;
    EXPECT_EQ(player().get_int64("track-list/count").value_or(0), 3) << path;
  }
}

TEST_F(MpvPlayerTest, UnreachableStreamsEndWithOneError) {
  for (const char* path : {"/missing.ts", "/hls/missing-variant.m3u8"}) {
    events.clear();
    player().play(server.url(path), "gone");
    ASSERT_TRUE(pump(has(Kind::Error))) << path;
    // A condition that is never met keeps collecting events for 0.5 s, catching anything that
    // arrives late.
    pump([](const auto&) { return false; }, 0.5);  // nothing more follows
    EXPECT_EQ(count_of(events, Kind::Error), 1u) << path;
    EXPECT_EQ(count_of(events, Kind::EndOfFile), 0u) << path;
    EXPECT_EQ(count_of(events, Kind::FileLoaded), 0u) << path;
    for (const auto& event : events) {
      if (event.kind == Kind::Error) {
        EXPECT_EQ(event.error_text, "loading failed") << path;
      }
    }
  }
}

TEST_F(MpvPlayerTest, ReplacingAStreamReportsNoEndForTheFirst) {
  player().play(server.url("/live.ts"), "first");
  ASSERT_TRUE(pump(has(Kind::FileLoaded)));
  events.clear();
  player().play(server.url("/stream.ts"), "second");
  ASSERT_TRUE(pump(has(Kind::FileLoaded)));
  // Replacing a playing stream must not report an end or an error for the first one.
  EXPECT_EQ(count_of(events, Kind::EndOfFile), 0u);
  EXPECT_EQ(count_of(events, Kind::Error), 0u);
  EXPECT_EQ(player().get_string("media-title"), "second");
}

TEST_F(MpvPlayerTest, RefusedAddressesNeverReachThePlayer) {
  player().play(server.url("/live.ts"), "playing");
  ASSERT_TRUE(pump(has(Kind::FileLoaded)));
  // Local files, paths and internal or generated sources are refused before libmpv sees them; the
  // result is exactly one error event, and whatever played before is stopped.
  for (const char* address : {"av://lavfi:sine=frequency=1000", "lavfi://testsrc", "memory://hello",
                              "file:///dev/zero", "/etc/hostname"}) {
    events.clear();
    player().play(address, "refused");
    pump([](const auto&) { return false; }, 0.5);
    ASSERT_EQ(events.size(), 1u) << address;
    EXPECT_EQ(events[0], PlayerEvent::error(kUnplayableAddress)) << address;
    EXPECT_FALSE(player().get_string("path")) << address << ": what played before is stopped";
    EXPECT_NE(player().get_string("media-title"), "refused");
  }
}

TEST_F(MpvPlayerTest, PauseMuteVolumeAndSeeks) {
  player().play(server.url("/file.mkv"), "film");
  ASSERT_TRUE(pump(has(Kind::FileLoaded)));
  player().set_pause(true);
  player().set_mute(true);
  player().set_volume(87.2);
  EXPECT_TRUE(player().get_flag("pause"));
  EXPECT_TRUE(player().get_flag("mute"));
  // A volume of 87.2 is applied as 87, matching whole_number_text.
  EXPECT_EQ(player().get_double("volume"), 87.0);

  // Seeking to 3 s and then back 2 s should land near 1 s; time-pos is polled until it is within
  // 0.3 s, for at most 5 s.
  player().seek_absolute(3.0);
  player().seek_relative(-2.0);
  std::optional<double> position;
  pump([&](const auto&) {
    position = player().get_double("time-pos");
    return position && std::fabs(*position - 1.0) < 0.3;
  }, 5.0);
  ASSERT_TRUE(position);
  EXPECT_NEAR(*position, 1.0, 0.3);

  player().set_mute(false);
  player().set_pause(false);
  EXPECT_FALSE(player().get_flag("mute"));
  EXPECT_FALSE(player().get_flag("pause"));
}

TEST_F(MpvPlayerTest, PlayAndCommandsAfterShutdownDoNothing) {
  // After shutdown, play and commands are ignored, no events arrive and properties read as empty.
  player().shutdown(false);
  player().play(server.url("/stream.ts"), "after");
  player().command({"stop"});
  EXPECT_TRUE(player().drain_events().empty());
  EXPECT_FALSE(player().get_double("volume"));
}

TEST(MpvPlayerRecency, RenderedRecentlyNeedsAPaint) {
  RealPlayer mpv;
  ASSERT_TRUE(mpv.player) << mpv.error;
  // A player that has never painted a frame is not recently rendered and has a frame count of
  // zero.
  EXPECT_FALSE(mpv.player->rendered_recently());
  EXPECT_EQ(mpv.player->frames_rendered(), 0u);
}
