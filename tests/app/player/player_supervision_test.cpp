/*
 * Drives supervise_player, one headless GUI frame at a time, against a fake player to check how
 * the app reacts to player events and properties. The cases cover reloading a live channel that
 * ended, failing after three reloads, falling back from HLS to MPEG-TS and remembering the host,
 * and applying preferred tracks and the picture mode on load. They also cover the stalled-picture
 * watchdog, the sleep timer and property reading. Each test queues events or sets properties on
 * the fake, advances the harness clock, runs frames, then inspects playback state and what the
 * fake recorded as loaded, written or paused.
 */
#include <gtest/gtest.h>

#include "app/frame_steps.hpp"
#include "support/app_harness.hpp"
#include "support/fake_player.hpp"
#include "playback/mpv_options.hpp"
#include "support/headless_imgui.hpp"
#include "support/temp_home.hpp"

namespace {

// Installs the shared FakePlayer as the app's built-in player, so every load, property write and
// pause lands in the fake. Members are built in declaration order, so the temporary home and the
// GUI exist before the harness starts the app.
struct Supervised {
  TempHome home;
  HeadlessImGui gui;
  AppHarness h;
  App& app;
  std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>();

  Supervised() : app(h.start()) { app.playback.player = BuiltInPlayer::stand_in(player); }

  // Sets the playing state directly without asking the player to load anything, which is why the
  // load counts in these tests start at zero. item.url is copied before url is moved into
  // NowPlaying.
  void playing(Kind kind, std::string url, std::optional<std::string> fallback = std::nullopt) {
    Item item = make_item(kind, "Channel One");
    item.url = url;
    app.playback.now_playing = NowPlaying{item, "", std::move(url), std::move(fallback), PlaybackStatus{}, 0, Screen{}};
  }
  // A live channel showing 1280×720 pictures after two reloads.
  void live_picture_after_two_reloads() {
    playing(Kind::Live, "http://a/live/1.ts");
    // Playing status with two retries gives the watchdog a channel whose reload count can visibly
    // drop to zero.
    app.playback.now_playing->status = PlaybackStatus{PlaybackStatus::Playing};
    app.playback.now_playing->retries = 2;
    player->ints["video-params/w"] = 1280;
    player->ints["video-params/h"] = 720;
  }
  void supervise() {
    gui.frame([&] { supervise_player(app, *player); });
  }
};

}  // namespace

TEST(PlayerSupervision, LiveEndOfFileReloadsThreeTimesThenFails) {
  Supervised s;
  s.playing(Kind::Live, "http://tv.example/live/u/p/1.ts");
  // Each end of file on a live channel counts one reload and loads the same url again. After three
  // rounds the fake holds three loads, the last with the channel's url and title.
  for (uint32_t round = 1; round <= 3; ++round) {
    s.player->events.push_back(PlayerEvent{PlayerEvent::EndOfFile});
    s.supervise();
    EXPECT_EQ(s.app.playback.now_playing->retries, round);
    EXPECT_TRUE(s.app.playback.now_playing->status.is(PlaybackStatus::Loading));
  }
  ASSERT_EQ(s.player->played.size(), 3u);
  EXPECT_EQ(s.player->played[2], std::make_pair(std::string("http://tv.example/live/u/p/1.ts"), std::string("Channel One")));
  // The fourth end is past the limit: the status turns Failed with a fixed message and no further
  // load is made.
  s.player->events.push_back(PlayerEvent{PlayerEvent::EndOfFile});
  s.supervise();
  EXPECT_TRUE(s.app.playback.now_playing->status.is(PlaybackStatus::Failed));
  EXPECT_EQ(s.app.playback.now_playing->status.error, "The channel stopped broadcasting.");
  EXPECT_EQ(s.player->played.size(), 3u);

  // playing() replaces the whole NowPlaying, so the movie starts at zero retries. A movie's end of
  // file is reported as Ended, not reloaded.
  s.playing(Kind::Movie, "http://tv.example/movie/u/p/2.mkv");
  s.player->events.push_back(PlayerEvent{PlayerEvent::EndOfFile});
  s.supervise();
  EXPECT_TRUE(s.app.playback.now_playing->status.is(PlaybackStatus::Ended));
}

// A live channel is opened without the network layer's own reconnects on every load (a server that
// closes each answer would otherwise be reopened without end, unseen here); a movie keeps them.
TEST(PlayerSupervision, EveryLoadOfALiveChannelLeavesItsReconnectsToTheReloadCount) {
  // The live value turns the network layer's reconnects off; the file value keeps them, with a
  // maximum delay of 5.
  const std::string live_value = "reconnect=0,reconnect_streamed=0";
  const std::string file_value = "reconnect=1,reconnect_streamed=1,reconnect_delay_max=5";
  Supervised s;
  Item channel = make_item(Kind::Live, "Channel One");
  channel.url = "http://tv.example/live/u/p/1.ts";
  s.app.play_item(channel, "");
  ASSERT_EQ(s.player->played.size(), 1u);
  // play_item loads the HLS form of the .ts url first, so the error below makes the MPEG-TS
  // fallback the second load.
  EXPECT_EQ(s.player->written("stream-lavf-o"), live_value) << "first load (HLS form)";

  // Clearing the recorded writes before each step makes written() show only what that step's load
  // set.
  s.player->set.clear();
  s.player->events.push_back(PlayerEvent::error("loading failed"));
  s.supervise();
  ASSERT_EQ(s.player->played.size(), 2u);
  EXPECT_EQ(s.player->written("stream-lavf-o"), live_value) << "MPEG-TS fallback";

  s.player->set.clear();
  s.player->events.push_back(PlayerEvent{PlayerEvent::EndOfFile});
  s.supervise();
  ASSERT_EQ(s.player->played.size(), 3u);
  EXPECT_EQ(s.player->written("stream-lavf-o"), live_value) << "reload after an end";

  Item movie = make_item(Kind::Movie, "Film");
  movie.url = "http://tv.example/movie/u/p/2.mkv";
  s.app.play_item(movie, "");
  ASSERT_EQ(s.player->played.size(), 4u);
  EXPECT_EQ(s.player->written("stream-lavf-o"), file_value);
  // Entry 15 of the start-up options already holds the file value, so a movie load writes the same
  // string the player started with.
  EXPECT_EQ(player_options(100, 1)[15], (MpvOption{"stream-lavf-o", file_value})) << "as set at start-up";
}

TEST(PlayerSupervision, FailedHlsFallsBackToMpegTsAndRemembersTheHost) {
  Supervised s;
  // The HLS url plays with the MPEG-TS url as fallback. Host and port together are what gets
  // remembered.
  s.playing(Kind::Live, "http://tv.example:8080/live/u/p/1.m3u8", "http://tv.example:8080/live/u/p/1.ts");
  s.player->events.push_back(PlayerEvent::error("loading failed"));
  s.supervise();
  const NowPlaying& playing = *s.app.playback.now_playing;
  EXPECT_EQ(playing.url, "http://tv.example:8080/live/u/p/1.ts");
  EXPECT_FALSE(playing.fallback_url);
  EXPECT_TRUE(playing.status.is(PlaybackStatus::Loading));  // no error shown
  EXPECT_TRUE(s.app.playback.hls_failed_hosts.contains("tv.example:8080"));
  // The fallback is the only load, since playing() loads nothing.
  ASSERT_EQ(s.player->played.size(), 1u);
  EXPECT_EQ(s.player->played[0].first, "http://tv.example:8080/live/u/p/1.ts");

  // A later error has no fallback left: the text is shown.
  s.player->events.push_back(PlayerEvent::error("no stream"));
  s.supervise();
  EXPECT_TRUE(s.app.playback.now_playing->status.is(PlaybackStatus::Failed));
  EXPECT_EQ(s.app.playback.now_playing->status.error, "no stream");

  // Another channel of that host plays MPEG-TS at once.
  Item next = make_item(Kind::Live, "Channel Two");
  next.url = "http://tv.example:8080/live/u/p/2.ts";
  s.app.play_item(next, "");
  EXPECT_EQ(s.app.playback.now_playing->url, next.url);
  EXPECT_FALSE(s.app.playback.now_playing->fallback_url);
  Item elsewhere = make_item(Kind::Live, "Elsewhere");
  // The .TS extension is matched regardless of case and the query string is kept. This host is not
  // remembered, so it gets the .m3u8 form with the original url as fallback.
  elsewhere.url = "http://other.example/live/u/p/3.TS?token=1";
  s.app.play_item(elsewhere, "");
  EXPECT_EQ(s.app.playback.now_playing->url, "http://other.example/live/u/p/3.m3u8?token=1");
  EXPECT_EQ(s.app.playback.now_playing->fallback_url, elsewhere.url);
}

TEST(PlayerSupervision, LoadedFileTakesPreferredTracksAndPictureMode) {
  Supervised s;
  // add_track takes an index, a type, the id that is written to sid or aid, and a language.
  // Languages match through same_language, so "EN" and "de" pick ids 5 and 3 and pass over the
  // three-letter codes.
  s.player->add_track(0, "video", 1, "");
  s.player->add_track(1, "sub", 4, "eng");
  s.player->add_track(2, "sub", 5, "en");
  s.player->add_track(3, "audio", 2, "deu");
  s.player->add_track(4, "audio", 3, "DE");
  s.app.change_library_unsaved([&](Store& library) { library.settings.sub_lang = "EN"; });
  s.app.change_library_unsaved([&](Store& library) { library.settings.audio_lang = "de"; });
  s.app.playback.aspect_mode = AspectMode::Wide16x9;
  s.playing(Kind::Live, "http://a/live/1.m3u8", "http://a/live/1.ts");
  s.player->events.push_back(PlayerEvent{PlayerEvent::FileLoaded});
  s.supervise();
  EXPECT_TRUE(s.app.playback.now_playing->status.is(PlaybackStatus::Playing));
  // Once the file has loaded the fallback is no longer kept.
  EXPECT_FALSE(s.app.playback.now_playing->fallback_url);
  EXPECT_EQ(s.player->written("sid"), "5");  // "en", not "eng"
  EXPECT_EQ(s.player->written("aid"), "3");  // "DE", not "deu"
  EXPECT_EQ(s.player->written("video-aspect-override"), "16:9");
  EXPECT_EQ(s.player->written("panscan"), "0");
  EXPECT_EQ(s.player->written("keepaspect"), "yes");
  // All five tracks reach the app's track list, the video track included.
  EXPECT_EQ(s.app.playback.tracks.size(), 5u);

  // Subtitles off: "no" after every loaded file, and the audio language still applies.
  s.player->set.clear();
  s.app.change_library_unsaved([&](Store& library) { library.settings.subs_off = true; });
  s.player->events.push_back(PlayerEvent{PlayerEvent::FileLoaded});
  s.supervise();
  EXPECT_EQ(s.player->written("sid"), "no");
  EXPECT_EQ(s.player->written("aid"), "3");

  // No matching language leaves the player's own choice.
  s.player->set.clear();
  s.app.change_library_unsaved([&](Store& library) { library.settings.subs_off = false; });
  s.app.change_library_unsaved([&](Store& library) { library.settings.sub_lang = "fr"; });
  s.app.change_library_unsaved([&](Store& library) { library.settings.audio_lang = "it"; });
  s.player->events.push_back(PlayerEvent{PlayerEvent::FileLoaded});
  s.supervise();
  EXPECT_FALSE(s.player->written("sid"));
  EXPECT_FALSE(s.player->written("aid"));
}

// Runs the same sequence twice, with the picture painted recently and without. Only the painted
// run may clear the reload count or reload.
TEST(PlayerSupervision, WatchdogReloadsOnlyWhileThePictureIsPainted) {
  for (bool painted : {true, false}) {
    Supervised s;
    s.live_picture_after_two_reloads();
    s.player->recent = painted;
    s.player->frames = 50;
    s.player->doubles["time-pos"] = 100.0;
    s.supervise();  // baseline
    s.player->frames = 51;
    s.h.gui_now += 1;
    s.player->doubles["time-pos"] = 101.0;
    s.supervise();  // new frames, but only just
    EXPECT_EQ(s.app.playback.now_playing->retries, 2u);
    // 25 frames per second for 30 s, with the position moving alongside the clock.
    for (int second = 1; second <= 30; ++second) {  // new frames for 30 s: the channel has recovered
      s.player->frames += 25;
      s.h.gui_now += 1;
      s.player->doubles["time-pos"] += 1;
      s.supervise();
    }
    EXPECT_EQ(s.app.playback.now_playing->retries, painted ? 0u : 2u);
    // From here no frames arrive. After 2 s of clock the position has moved 2.5 s (131 to 133.5),
    // short of the 4 s clock limit.
    s.h.gui_now += 2;
    s.player->doubles["time-pos"] = 133.5;
    s.supervise();  // frozen, but not yet 4 s
    EXPECT_TRUE(s.player->played.empty());
    // 4 s of clock and 4 s of position (131 to 135) with no new frames reach both limits. The
    // painted run reloads once and goes back to Loading; the other stays Playing.
    s.h.gui_now += 2;
    s.player->doubles["time-pos"] = 135.0;
    s.supervise();
    EXPECT_EQ(s.player->played.size(), painted ? 1u : 0u) << painted;
    EXPECT_TRUE(s.app.playback.now_playing->status.is(painted ? PlaybackStatus::Loading : PlaybackStatus::Playing));
  }
}

TEST(PlayerSupervision, SleepTimerPausesAndLeavesFullscreen) {
  Supervised s;
  s.playing(Kind::Movie, "http://a/movie/1.mkv");
  s.app.playback.fullscreen = true;
  // The timer is an absolute time on the harness clock, so the first frame runs before it is due.
  s.app.playback.sleep_at = s.h.gui_now + 5;
  s.supervise();
  EXPECT_TRUE(s.player->pauses.empty());
  s.h.gui_now += 5;
  s.supervise();
  // When it is due there is exactly one pause, one request to leave fullscreen, the timer is
  // cleared and an info toast appears.
  EXPECT_EQ(s.player->pauses, std::vector<bool>{true});
  EXPECT_FALSE(s.app.playback.fullscreen);
  EXPECT_EQ(s.h.fullscreen_calls, std::vector<bool>{false});
  EXPECT_FALSE(s.app.playback.sleep_at);
  ASSERT_FALSE(s.app.toasts.empty());
  EXPECT_EQ(s.app.toasts.back().text, "Sleep timer: playback paused");
  EXPECT_EQ(s.app.toasts.back().kind, ToastKind::Info);
}

TEST(PlayerSupervision, PropertiesAreReadWithTheirFallbacks) {
  Supervised s;
  s.playing(Kind::Movie, "http://a/movie/1.mkv");
  // The volume is preset because the fake has no volume entry. Mute has no flag either and reads
  // false.
  s.app.playback.values.volume = 80;
  s.player->doubles = {{"time-pos", 12.5}, {"duration", 3600}};
  s.player->flags = {{"pause", true}, {"paused-for-cache", true}};
  s.player->ints = {{"cache-buffering-state", 42}, {"video-params/w", 640}};
  s.supervise();
  EXPECT_DOUBLE_EQ(s.app.playback.values.time_pos, 12.5);
  EXPECT_DOUBLE_EQ(s.app.playback.values.duration, 3600);
  EXPECT_TRUE(s.app.playback.values.paused);
  EXPECT_FALSE(s.app.playback.values.muted);
  EXPECT_TRUE(s.app.playback.values.buffering);
  EXPECT_DOUBLE_EQ(s.app.playback.values.volume, 80);  // unreadable: kept
  EXPECT_EQ(s.app.playback.values.cache_percent, 42);
  EXPECT_FALSE(s.app.playback.values.video_size);  // only one dimension readable
}

TEST(PlayerSupervision, NothingLoadedDropsEventsAndReadsNothing) {
  Supervised s;
  // With nothing playing, queued events are drained without effect, and no property is read or
  // file loaded.
  s.player->events = {PlayerEvent{PlayerEvent::FileLoaded}, PlayerEvent::error("x")};
  s.supervise();
  EXPECT_TRUE(s.player->events.empty());
  EXPECT_EQ(s.player->reads, 0);
  EXPECT_TRUE(s.player->played.empty());
}

// The reload count starts over after 30 s of new pictures without a break. Buffering, a pause or a
// frozen picture starts those 30 s again, so one picture after a long stall is no recovery.
TEST(PlayerSupervision, OnlyHalfAMinuteOfUnbrokenPicturesStartsTheReloadCountOver) {
  enum class Stall { Buffering, Paused, Frozen };
  for (Stall stall : {Stall::Buffering, Stall::Paused, Stall::Frozen}) {
    SCOPED_TRACE(static_cast<int>(stall));
    Supervised s;
    s.live_picture_after_two_reloads();
    s.player->doubles["time-pos"] = 0.0;
    // Samples every half second. Each sample adds new_frames frames and position_moves seconds of
    // position, and moves the clock 0.5 s.
    auto step = [&](double seconds, uint64_t new_frames, double position_moves) {
      for (double t = 0; t < seconds; t += 0.5) {
        s.player->frames += new_frames;
        s.player->doubles["time-pos"] += position_moves;
        s.h.gui_now += 0.5;
        s.supervise();
      }
    };
    s.supervise();   // baseline
    step(20, 12, 0.5);  // pictures flow for 20 s
    s.player->flags["paused-for-cache"] = stall == Stall::Buffering;
    s.player->flags["pause"] = stall == Stall::Paused;
    // 30 s without new frames and without position movement, so the stream never advances the 3 s
    // the watchdog needs and nothing reloads. Only the flags differ between Buffering and Paused,
    // and Frozen sets none.
    step(30, 0, 0);  // then none come for 30 s
    s.player->flags.clear();
    // One half second with a single frame ends the stall but must not reset the count.
    step(0.5, 1, 0.5);
    EXPECT_EQ(s.app.playback.now_playing->retries, 2u) << "one picture after a stall";
    // 58 more samples bring the unbroken run to 29.5 s, still under 30 s.
    step(29, 12, 0.5);
    EXPECT_EQ(s.app.playback.now_playing->retries, 2u) << "29.5 s of pictures";
    // The next two samples carry the run past 30 s, and the count returns to zero.
    step(1, 12, 0.5);
    EXPECT_EQ(s.app.playback.now_playing->retries, 0u) << "30 s of pictures";
    EXPECT_TRUE(s.player->played.empty()) << "no stall lasted long enough for the watchdog";
  }
}
