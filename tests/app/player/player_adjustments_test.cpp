/*
 * These tests drive the App's in-player adjustments against FramedApp's fake player: audio and
 * subtitle track cycling, subtitle size, delays, speed, aspect mode, the sleep timer, screenshots
 * and subtitle files. Adjusted starts a movie and then calls the harness's forget_startup before
 * each test acts. Its helpers seed the fake player's track-list properties and move the selected
 * flag between tracks. The tests read back what was written to the player (written, set, commands,
 * pauses), the last toast, the stored settings and the harness's save count.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/frame_harness.hpp"
#include "support/stub_program.hpp"

namespace fs = std::filesystem;

namespace {

struct Adjusted : FramedApp {
  Adjusted() {
    Item movie = make_item(Kind::Movie, "News 24/7 HD");
    movie.url = "http://tv.example/movie/u/p/1.mkv";
    app.play_item(movie, "");
    h.forget_startup();
  }
  // Tracks of one type at list indexes from `first`, with the one at `selected` marked.
  void tracks(const std::string& type, std::vector<std::string> languages, std::optional<size_t> selected,
              int first = 0) {
    for (size_t i = 0; i < languages.size(); ++i) {
      const int index = first + static_cast<int>(i);
      player->add_track(index, type, static_cast<int64_t>(i + 1), languages[i]);
      player->flags["track-list/" + std::to_string(index) + "/selected"] = selected == i;
    }
  }
  // Walks from first while entries have this type and stops at the first missing or different
  // type, so it moves the flag only within one contiguous run of that type.
  void select(const std::string& type, std::optional<size_t> selected, int first = 0) {
    for (int index = first;; ++index) {
      const std::string prefix = "track-list/" + std::to_string(index) + "/";
      if (!player->strings.contains(prefix + "type") || player->strings[prefix + "type"] != type) break;
      player->flags[prefix + "selected"] = selected == static_cast<size_t>(index - first);
    }
  }
  // Empty when no toast has been shown, so the comparisons stay valid before the first toast.
  std::string last_toast() const { return app.toasts.empty() ? "" : app.toasts.back().text; }
};

}  // namespace

TEST(PlayerAdjustments, AudioCyclingNeedsTwoTracksAndRemembersTheLanguage) {
  Adjusted a;
  a.app.cycle_track("audio");
  EXPECT_EQ(a.last_toast(), "This stream has only one audio track");
  a.tracks("audio", {"eng"}, 0);
  a.app.cycle_track("audio");
  EXPECT_EQ(a.last_toast(), "This stream has only one audio track");
  EXPECT_FALSE(a.player->written("aid"));

  // A second track with id 2. Its codec and its channel count of 6 feed the toast, which shows
  // them as AC3 5.1.
  a.player->add_track(1, "audio", 2, "fre");
  a.player->strings["track-list/1/codec"] = "ac3";
  a.player->ints["track-list/1/demux-channel-count"] = 6;
  // Track 0 is selected, so cycling picks id 2, stores its language and saves once.
  a.app.cycle_track("audio");
  EXPECT_EQ(a.player->written("aid"), "2");
  EXPECT_EQ(a.last_toast(), "Audio: French  \u00b7  AC3 5.1");
  EXPECT_EQ(a.app.toasts.back().kind, ToastKind::Info);
  EXPECT_EQ(a.app.store.settings.audio_lang, "fre");
  EXPECT_EQ(a.h.saves, 1);
  EXPECT_EQ(a.app.playback.tracks.size(), 2u);  // read afresh after the change

  // With the last track selected, the next cycle wraps to id 1.
  a.select("audio", 1);
  a.app.cycle_track("audio");  // wraps to the first
  EXPECT_EQ(a.player->written("aid"), "1");
  EXPECT_EQ(a.app.store.settings.audio_lang, "eng");

  // A track without a language leaves the setting and the file alone; none selected takes the first.
  a.player->strings["track-list/0/lang"] = "";
  a.select("audio", std::nullopt);
  a.app.cycle_track("audio");
  EXPECT_EQ(a.player->written("aid"), "1");
  EXPECT_EQ(a.last_toast(), "Audio: Track 1");
  EXPECT_EQ(a.app.store.settings.audio_lang, "eng");
  // The two saves are for fre and for eng; the track without a language adds none.
  EXPECT_EQ(a.h.saves, 2);
}

TEST(PlayerAdjustments, SubtitleCyclingPassesThroughOff) {
  Adjusted a;
  a.app.cycle_track("sub");
  EXPECT_EQ(a.last_toast(), "This stream has no subtitles");
  EXPECT_FALSE(a.player->written("sid"));

  a.tracks("audio", {"eng"}, 0);
  // Three subtitles follow one audio track at index 0, with ids 1 to 3; ger (id 2) is selected, so
  // the first cycle picks id 3.
  a.tracks("sub", {"eng", "ger", "fre"}, 1, 1);
  a.app.cycle_track("sub");
  EXPECT_EQ(a.player->written("sid"), "3");
  EXPECT_EQ(a.last_toast(), "Subtitles: French");
  EXPECT_EQ(a.app.store.settings.sub_lang, "fre");

  // From the last subtitle the next cycle writes "no" instead of wrapping.
  a.select("sub", 2, 1);
  a.app.cycle_track("sub");
  EXPECT_EQ(a.player->written("sid"), "no");
  EXPECT_EQ(a.last_toast(), "Subtitles: Off");
  EXPECT_TRUE(a.app.store.settings.subs_off);
  EXPECT_EQ(a.app.store.settings.sub_lang, "fre");  // Off keeps the language

  // With none selected, cycling takes the first subtitle, id 1, and clears subs_off.
  a.select("sub", std::nullopt, 1);
  a.app.cycle_track("sub");
  EXPECT_EQ(a.player->written("sid"), "1");
  EXPECT_EQ(a.last_toast(), "Subtitles: English");
  EXPECT_FALSE(a.app.store.settings.subs_off);
  // The three saves are for French, for Off and for English.
  EXPECT_EQ(a.h.saves, 3);
  EXPECT_EQ(a.h.last_saved.settings.sub_lang, "eng");
}

TEST(PlayerAdjustments, ChosenSubtitleWithoutLanguageStillTurnsSubtitlesOn) {
  Adjusted a;
  a.app.change_library_unsaved([&](Store& library) { library.settings.sub_lang = "ger"; });
  a.app.change_library_unsaved([&](Store& library) { library.settings.subs_off = true; });
  Track track;
  track.type = "sub";
  track.id = 4;
  // A track with no language: sid is written, sub_lang keeps ger, subs_off is cleared, and one
  // save is made.
  a.app.set_subtitle_track(track);
  EXPECT_EQ(a.player->written("sid"), "4");
  EXPECT_EQ(a.app.store.settings.sub_lang, "ger");
  EXPECT_FALSE(a.app.store.settings.subs_off);
  EXPECT_EQ(a.h.saves, 1);
}

TEST(PlayerAdjustments, SizeTimingSpeedAndPictureNumbers) {
  Adjusted a;
  struct Scale {
    double asked, stored;
    const char* sent;
  };
  // The scale is held between 0.5 and 2.5 and sent with two decimals. 1.234 is stored as asked but
  // sent as 1.23.
  for (const Scale& s : {Scale{3.0, 2.5, "2.50"}, Scale{0.1, 0.5, "0.50"}, Scale{1.0, 1.0, "1.00"},
                         Scale{1.234, 1.234, "1.23"}}) {
    // false marks a value still being dragged, so nothing is saved; true saves once.
    a.app.set_sub_scale(s.asked, false);
    EXPECT_EQ(a.app.store.settings.sub_scale, s.stored) << s.asked;
    EXPECT_EQ(a.player->written("sub-scale"), s.sent) << s.asked;
  }
  EXPECT_EQ(a.h.saves, 0);  // while dragging nothing is saved
  a.app.set_sub_scale(1.5, true);
  EXPECT_EQ(a.h.saves, 1);

  a.player->doubles["audio-delay"] = 0.25;
  // The current 0.25 plus 0.1 is sent as 0.350, with three decimals. A step of 0 then writes
  // 0.000.
  a.app.adjust_property("audio-delay", 0.1);
  EXPECT_EQ(a.player->written("audio-delay"), "0.350");
  a.app.adjust_property("audio-delay", 0);
  EXPECT_EQ(a.player->written("audio-delay"), "0.000");
  a.app.adjust_property("sub-delay", -0.2);  // unreadable: the step alone
  EXPECT_EQ(a.player->written("sub-delay"), "-0.200");
  // -0.1 plus 0.1 is expected as "0.000", not a negative zero.
  a.player->doubles["sub-delay"] = -0.1;
  a.app.adjust_property("sub-delay", 0.1);
  EXPECT_EQ(a.player->written("sub-delay"), "0.000");

  struct Speed {
    double asked;
    const char* sent;
  };
  // Speed is held between 0.25 and 4, sent without trailing zeros, and named in the toast.
  for (const Speed& s : {Speed{0.1, "0.25"}, Speed{5, "4"}, Speed{1.0, "1"}, Speed{0.75, "0.75"},
                         Speed{1.25, "1.25"}, Speed{2, "2"}}) {
    a.app.set_speed(s.asked);
    EXPECT_EQ(a.player->written("speed"), s.sent);
    EXPECT_EQ(a.last_toast(), std::string("Speed ") + s.sent + "\u00d7");
  }

  a.app.set_aspect_mode(AspectMode::Classic4x3);
  EXPECT_EQ(a.app.playback.aspect_mode, AspectMode::Classic4x3);
  const size_t n = a.player->set.size();
  // Classic4x3 is expected to set three properties in this order, so the last three set calls are
  // checked.
  ASSERT_GE(n, 3u);
  EXPECT_EQ(a.player->set[n - 3], std::make_pair(std::string("video-aspect-override"), std::string("4:3")));
  EXPECT_EQ(a.player->set[n - 2], std::make_pair(std::string("panscan"), std::string("0")));
  EXPECT_EQ(a.player->set[n - 1], std::make_pair(std::string("keepaspect"), std::string("yes")));
  a.app.set_aspect_mode(AspectMode::Fill);
  EXPECT_EQ(a.player->written("panscan"), "1.0");
}

TEST(PlayerAdjustments, WithoutAPlayerOnlyTimerSizeAndPictureModeAct) {
  Store store;
  store.settings.player = PlayerChoice::Builtin;
  // With the Builtin choice and FramedApp's second argument false, track, speed, delay and
  // screenshot calls change nothing and show no toast. Settings stay at their defaults apart from
  // the player choice.
  FramedApp f(store, false);
  f.app.cycle_track("audio");
  f.app.cycle_track("sub");
  f.app.set_speed(2);
  f.app.adjust_property("audio-delay", 0.1);
  f.app.take_screenshot();
  Track track;
  track.lang = "fre";
  f.app.set_audio_track(track);
  f.app.set_subtitle_track(std::nullopt);
  EXPECT_TRUE(f.app.toasts.empty());
  EXPECT_EQ(f.app.store.settings, Settings{.player = PlayerChoice::Builtin});
  f.app.set_sub_scale(9, true);
  // 9 is held to 2.5 and saved even without a player.
  EXPECT_EQ(f.app.store.settings.sub_scale, 2.5);
  EXPECT_EQ(f.h.saves, 1);
  f.app.set_aspect_mode(AspectMode::Stretch);
  EXPECT_EQ(f.app.playback.aspect_mode, AspectMode::Stretch);
  f.app.set_sleep_timer(true, 30);
  EXPECT_EQ(f.app.toasts.back().text, "Sleep timer: pausing in 30 minutes");
}

TEST(PlayerAdjustments, SleepTimerPausesAtTheFirstFrameAfterItsTime) {
  Adjusted a;
  a.app.set_sleep_timer(true, 15);
  EXPECT_EQ(a.last_toast(), "Sleep timer: pausing in 15 minutes");
  ASSERT_TRUE(a.app.playback.sleep_at);
  // 15 minutes is 900 seconds after the current GUI time.
  EXPECT_EQ(*a.app.playback.sleep_at, a.h.gui_now + 900.0);
  // At 0.1 s before sleep_at no pause is sent; the next frame, at exactly sleep_at, pauses once
  // and clears the timer.
  a.h.gui_now += 899.9;
  a.frame();
  EXPECT_TRUE(a.player->pauses.empty());
  a.h.gui_now += 0.1;
  a.frame();
  EXPECT_EQ(a.player->pauses, std::vector<bool>{true});
  EXPECT_FALSE(a.app.playback.sleep_at);
  EXPECT_EQ(a.last_toast(), "Sleep timer: playback paused");

  a.app.set_sleep_timer(true, 60);
  a.app.set_sleep_timer(false, 0);
  EXPECT_FALSE(a.app.playback.sleep_at);
  EXPECT_EQ(a.last_toast(), "Sleep timer off");
}

TEST(PlayerAdjustments, ScreenshotGoesToPicturesWithACounterAndReportsFailure) {
  Adjusted a;
  // With TZ set to UTC and tzset applied, the local time in the file name is fixed.
  ScopedEnv zone("TZ", "UTC");
  tzset();
  a.h.unix_now = 1741208829;  // 2025-03-05 21:07:09 UTC
  a.h.pictures = a.h.home.path() / "Pictures";
  const fs::path folder = *a.h.pictures / "KALDORA VIEW";
  a.app.take_screenshot();
  ASSERT_FALSE(a.player->commands.empty());
  // The slash in "News 24/7 HD" becomes an underscore, and the item name is followed by the date
  // and the time.
  EXPECT_EQ(a.player->commands.back(),
            (std::vector<std::string>{"screenshot-to-file", (folder / "News 24_7 HD 2025-03-05 21-07-09.png").string(),
                                      "video"}));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(a.last_toast(), "Screenshot saved to Pictures/KALDORA VIEW");
  EXPECT_EQ(a.app.toasts.back().kind, ToastKind::Success);

  // A second one in the same second does not overwrite the first.
  std::ofstream(folder / "News 24_7 HD 2025-03-05 21-07-09.png") << "png";
  a.app.take_screenshot();
  EXPECT_EQ(a.player->commands.back()[1], (folder / "News 24_7 HD 2025-03-05 21-07-09 (2).png").string());

  a.player->commands_succeed = false;
  a.app.take_screenshot();
  EXPECT_EQ(a.last_toast(), "Couldn't save the screenshot.");
  EXPECT_EQ(a.app.toasts.back().kind, ToastKind::Error);

  // Without a Pictures folder the data folder is used, and the toast names it.
  a.player->commands_succeed = true;
  // Without a Pictures folder the data folder is used, and the toast gives its full path instead
  // of a Pictures-relative one.
  a.h.pictures.reset();
  a.app.take_screenshot();
  const fs::path fallback = a.h.home.data_dir() / "KALDORA VIEW";
  EXPECT_EQ(a.player->commands.back()[1], (fallback / "News 24_7 HD 2025-03-05 21-07-09.png").string());
  EXPECT_EQ(a.last_toast(), "Screenshot saved to " + fallback.string());
  tzset();
}

TEST(PlayerAdjustments, SubtitleFileIsAddedSelectedAndAFailureSaysSo) {
  Adjusted a;
  a.app.change_library_unsaved([&](Store& library) { library.settings.subs_off = true; });

  // Cancelled: nothing happens.
  a.app.load_subtitle_file();
  // No file_answer is set, so the request is cancelled: no command is sent and no toast is shown.
  ASSERT_EQ(a.h.file_requests.size(), 1u);
  EXPECT_EQ(a.h.file_requests[0].title, "Choose a subtitle file");
  EXPECT_EQ(a.h.file_requests[0].filter_name, "Subtitles");
  EXPECT_EQ(a.h.file_requests[0].extensions, (std::vector<std::string>{"srt", "ass", "ssa", "vtt", "sub"}));
  EXPECT_TRUE(a.player->commands.empty());
  EXPECT_TRUE(a.app.toasts.empty());

  // The chosen path contains a semicolon and spaces; it is expected to reach the sub-add command
  // unchanged, as a single argument.
  const std::string path = (a.h.home.path() / "film; rm -rf ~.srt").string();
  a.h.file_answer = std::optional<std::string>(path);
  a.app.load_subtitle_file();
  ASSERT_FALSE(a.player->commands.empty());
  EXPECT_EQ(a.player->commands.back(), (std::vector<std::string>{"sub-add", path, "select"}));
  EXPECT_FALSE(a.app.store.settings.subs_off);
  EXPECT_EQ(a.h.saves, 1);
  EXPECT_EQ(a.last_toast(), "Subtitle file loaded");
  EXPECT_EQ(a.app.toasts.back().kind, ToastKind::Success);

  // The player refused the file: an error, and the stored choice stays as it was.
  a.app.change_library_unsaved([&](Store& library) { library.settings.subs_off = true; });
  a.player->commands_succeed = false;
  a.app.load_subtitle_file();
  EXPECT_TRUE(a.app.store.settings.subs_off);
  EXPECT_EQ(a.h.saves, 1);
  EXPECT_EQ(a.last_toast(), "Couldn't load that subtitle file.");
  EXPECT_EQ(a.app.toasts.back().kind, ToastKind::Error);
}
