// The player actions against the real libmpv in a real window (Xvfb, Mesa's software renderer): track
// labels and the preferred languages of a file with two audio and two subtitle tracks, screenshots on
// disk, and the speed and picture properties as the player reads them back.
#include <gtest/gtest.h>

#include <fstream>

#include "app/frame_steps.hpp"
#include "playback/track_label.hpp"
#include "support/real_player_app.hpp"

namespace fs = std::filesystem;

namespace {

class RealPlayerActions : public RealPlayerAppTest {
 protected:
  RealPlayerActions() : RealPlayerAppTest(640, 400) {}

  App& start_with(Settings settings) {
    Store store;
    store.settings = std::move(settings);
    return start(std::move(store));
  }

  // Plays the test file and runs frames until it has loaded and its picture is being drawn.
  void play_file(App& app) {
    Item film = make_item(Kind::Movie, "Test film");
    film.url = server.url("/file.mkv");
    window.frame([&] { app.play_item(film, ""); });
    ASSERT_TRUE(frames_until([&] {
      return app.playback.now_playing && app.playback.now_playing->status.is(PlaybackStatus::Playing) &&
             app.playback.player.mpv()->frames_rendered() > 0;
    })) << "the file did not load";
    app.playback.values.paused = true;  // holds the picture still while the test looks at it
    built_in_player(app)->set_pause(true);
  }

  static std::string describe(const std::vector<Track>& tracks) {
    std::string text;
    for (const Track& t : tracks)
      text += t.type + ":" + std::to_string(t.id) + ":" + t.lang + (t.selected ? "*" : "") + " ";
    return text;
  }
  static std::optional<Track> selected(const std::vector<Track>& tracks) {
    for (const Track& track : tracks)
      if (track.selected) return track;
    return std::nullopt;
  }
};

}  // namespace

// ctest: own process
TEST_F(RealPlayerActions, LabelsAndPreferredLanguagesOnLoad) {
  Settings settings;
  settings.audio_lang = "FRA";  // compared without ASCII case
  settings.sub_lang = "ger";
  App& app = start_with(settings);
  ASSERT_TRUE(app.playback.player.mpv()) << app.playback.player_error.value_or("");
  play_file(app);
  ASSERT_TRUE(frames_until([&] {
    const std::optional<Track> audio = selected(audio_tracks(app.playback.tracks));
    const std::optional<Track> sub = selected(subtitle_tracks(app.playback.tracks));
    return audio && audio->lang == "fra" && sub && sub->lang == "ger";
  })) << "the preferred tracks were not selected: " << describe(app.playback.tracks);

  const std::vector<Track> audio = audio_tracks(app.playback.tracks);
  const std::vector<Track> subtitles = subtitle_tracks(app.playback.tracks);
  const std::vector<Track> video = video_tracks(app.playback.tracks);
  ASSERT_EQ(audio.size(), 2u);
  ASSERT_EQ(subtitles.size(), 2u);
  ASSERT_EQ(video.size(), 1u);
  EXPECT_EQ(track_label(audio[0], 0), "English  \u00b7  MP2 mono");
  EXPECT_EQ(track_label(audio[1], 1), "French  \u00b7  MP2 mono");
  EXPECT_EQ(track_label(subtitles[0], 0), "English");
  EXPECT_EQ(track_label(subtitles[1], 1), "German \u00b7 Deutsch");
  EXPECT_EQ(track_label(video[0], 0).substr(0, 17), "240p  (320\u00d7240)");

  // Cycling audio goes back to the first track and remembers its language.
  app.cycle_track("audio");
  EXPECT_EQ(app.toasts.back().text, "Audio: English  \u00b7  MP2 mono");
  EXPECT_EQ(app.store.settings.audio_lang, "eng");
  ASSERT_TRUE(frames_until([&] {
    const std::optional<Track> now = selected(audio_tracks(app.playback.tracks));
    return now && now->lang == "eng";
  }));
  // Subtitles: the last one is selected, so the next is Off.
  app.cycle_track("sub");
  EXPECT_EQ(app.toasts.back().text, "Subtitles: Off");
  EXPECT_EQ(app.playback.player.mpv()->get_string("sid"), "no");
}

TEST_F(RealPlayerActions, ScreenshotSpeedAndPictureMode) {
  h.pictures = h.home.path() / "Pictures";
  App& app = start();
  ASSERT_TRUE(app.playback.player.mpv()) << app.playback.player_error.value_or("");
  play_file(app);

  app.take_screenshot();
  ASSERT_FALSE(app.toasts.empty());
  EXPECT_EQ(app.toasts.back().text, "Screenshot saved to Pictures/KALDORA VIEW");
  const fs::path folder = *h.pictures / "KALDORA VIEW";
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename().string().substr(0, 10), "Test film ");
  std::ifstream png(files[0], std::ios::binary);
  char signature[8] = {};
  png.read(signature, 8);
  EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1a\n");
  app.take_screenshot();
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
  EXPECT_GE(count, 2u) << "a second screenshot keeps the first";

  app.set_speed(1.5);
  EXPECT_EQ(app.playback.player.mpv()->get_double("speed"), 1.5);
  app.set_speed(9);
  EXPECT_EQ(app.playback.player.mpv()->get_double("speed"), 4.0);

  app.set_aspect_mode(AspectMode::Wide16x9);
  EXPECT_NEAR(app.playback.player.mpv()->get_double("video-aspect-override").value_or(0), 16.0 / 9.0, 0.01);
  app.set_aspect_mode(AspectMode::Fill);
  EXPECT_EQ(app.playback.player.mpv()->get_double("panscan"), 1.0);
  app.set_aspect_mode(AspectMode::Stretch);
  EXPECT_FALSE(app.playback.player.mpv()->get_flag("keepaspect"));
  EXPECT_EQ(app.playback.player.mpv()->get_double("panscan"), 0.0);

  app.set_sub_scale(2.0, false);
  EXPECT_EQ(app.playback.player.mpv()->get_double("sub-scale"), 2.0);
  app.playback.player.mpv()->set_property("audio-delay", "0.25");
  app.adjust_property("audio-delay", 0.1);
  EXPECT_NEAR(app.playback.player.mpv()->get_double("audio-delay").value_or(0), 0.35, 1e-6);
}
