// The Audio, Playback and Subtitles menus in whole frames of a headless App with a stand-in player:
// each entry found by its text, clicked, and checked in the App, the player's writes or the store.
#include "ui/player/player_menus.hpp"

#include <gtest/gtest.h>

#include "playback/mpv_options.hpp"
#include "ui/player/menu_host.hpp"
#include "ui/player/menu_widgets.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/widget_host.hpp"

namespace {

// Two tracks of `type` with ids 1 and 2 at list places `first` and `first` + 1, the first selected.
void two_tracks(FakePlayer& player, int first, const std::string& type, const std::string& lang1,
                const std::string& lang2) {
  // add_track takes the list place first and the track id third. So ids 1 and 2 sit at places
  // first and first + 1, and only the first place is flagged selected.
  player.add_track(first, type, 1, lang1);
  player.add_track(first + 1, type, 2, lang2);
  player.flags["track-list/" + std::to_string(first) + "/selected"] = true;
}

TEST(PlayerMenus, WindowSitsAboveTheToolbarAndItsCrossClosesIt) {
  MenuHost host;
  host.play(Kind::Movie);
  host.open(PlayerMenu::Audio);
  ImGuiWindow* window = ImGui::FindWindowByName(std::string(kAudioMenu).c_str());
  ASSERT_NE(window, nullptr);
  // In the 1280 × 740 window the menu's right edge is at 1256 and its bottom at 622. It is 362
  // wide, 330 plus 2 × 16.
  EXPECT_FLOAT_EQ(window->Pos.x + window->Size.x, 1280 - 24);
  EXPECT_FLOAT_EQ(window->Pos.y + window->Size.y, 740 - 118);
  EXPECT_FLOAT_EQ(window->Size.x, 330 + 2 * 16);
  EXPECT_TRUE(host.shows("Audio", kAudioMenu));
  const double before = host.app.playback.last_activity;
  // Five seconds pass on the GUI clock, and the open menu must move last_activity forward in that
  // frame.
  host.h.gui_now += 5;
  host.frame();
  EXPECT_GT(host.app.playback.last_activity, before) << "an open menu keeps the controls awake";
  // Clicking the header's glyph must clear player_menu.
  ASSERT_TRUE(host.click_text("\xE2\x9C\x96", kAudioMenu));
  EXPECT_FALSE(host.app.playback.player_menu);
}

TEST(PlayerMenus, AudioTracksAndTheirAbsence) {
  MenuHost host;
  host.play(Kind::Movie);
  host.open(PlayerMenu::Audio);
  // With no track list the menu shows a placeholder line as well as the sync hint.
  EXPECT_TRUE(host.shows("No audio track information yet.", kAudioMenu));
  EXPECT_TRUE(host.shows("If voices and lips don't match, adjust the sync.", kAudioMenu));

  two_tracks(*host.player, 0, "audio", "eng", "fre");
  host.frame();
  EXPECT_FALSE(host.shows("No audio track information yet.", kAudioMenu));
  // "French" is the label shown for the "fre" track. Clicking it writes that track's id, 2, to aid
  // and stores "fre" as the audio language in the settings.
  ASSERT_TRUE(host.click_text("French", kAudioMenu));
  EXPECT_EQ(host.player->written("aid"), "2");
  EXPECT_EQ(host.app.store.settings.audio_lang, "fre");
}

TEST(PlayerMenus, LiveChannelPlaybackMenuStartsAtPicture) {
  MenuHost host;
  host.play(Kind::Live, "News");
  host.open(PlayerMenu::Playback);
  // A live channel gets no speed section, so neither its heading nor its chips are drawn.
  EXPECT_FALSE(host.shows("Speed", kPlaybackMenu));
  EXPECT_FALSE(host.shows("1.5\xC3\x97", kPlaybackMenu));
  // The lookup runs only while a menu is still open. Otherwise picture stays empty and the
  // assertion fails.
  const std::optional<DrawnText> picture = host.app.playback.player_menu ? find_drawn("Picture", kPlaybackMenu) : std::nullopt;
  ASSERT_TRUE(picture);
  const std::optional<DrawnText> title = find_drawn("Playback", kPlaybackMenu);
  ASSERT_TRUE(title);
  // Less than 40 px between the header's bottom and Picture's top leaves no room for a section
  // between them.
  EXPECT_LT(picture->min.y - title->max.y, 40) << "Picture comes right under the header";
}

TEST(PlayerMenus, SpeedChipsShowTheCurrentSpeedAndSetIt) {
  const std::pair<double, const char*> labels[] = {{0.5, "0.5\xC3\x97"}, {0.75, "0.75\xC3\x97"}, {1, "1\xC3\x97"},
                                                   {1.25, "1.25\xC3\x97"}, {1.5, "1.5\xC3\x97"}, {2, "2\xC3\x97"}};
  for (const auto& [speed, text] : labels) EXPECT_EQ(speed_chip_label(speed), text);
  // 1.004 counts as 1× and 1.01 does not, so a chip stays selected within a tolerance lying
  // between 0.004 and 0.01.
  EXPECT_TRUE(speed_chip_selected(1.004, 1));
  EXPECT_FALSE(speed_chip_selected(1.01, 1));

  MenuHost host;
  host.play(Kind::Movie);
  host.player->doubles["speed"] = 1.004;
  host.open(PlayerMenu::Playback);
  const std::optional<DrawnText> one = find_drawn("1\xC3\x97", kPlaybackMenu);
  ASSERT_TRUE(one);
  // The selected chip has the button fill painted behind its text.
  EXPECT_TRUE(painted_behind(*one, palette::button)) << "1.004 highlights 1×";
  EXPECT_FALSE(painted_behind(*find_drawn("1.25\xC3\x97", kPlaybackMenu), palette::button));
  ASSERT_TRUE(host.click_text("1.5\xC3\x97", kPlaybackMenu));
  EXPECT_EQ(host.player->written("speed"), "1.5");
}

TEST(PlayerMenus, StretchSetsItsThreePictureProperties) {
  MenuHost host;
  host.play(Kind::Movie);
  host.open(PlayerMenu::Playback);
  // Clearing the recorded writes leaves only those made by the Stretch click, which are compared
  // in order.
  host.player->set.clear();
  ASSERT_TRUE(host.click_text("Stretch", kPlaybackMenu));
  EXPECT_EQ(host.app.playback.aspect_mode, AspectMode::Stretch);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"video-aspect-override", "-1"}, {"panscan", "0"}, {"keepaspect", "no"}};
  // Stretch writes exactly these three properties in this order, and its chip then shows as
  // chosen.
  EXPECT_EQ(host.player->set, expected);
  EXPECT_TRUE(painted_behind(*find_drawn("Stretch", kPlaybackMenu), palette::button));
}

TEST(PlayerMenus, QualityOnlyWithMoreThanOneVideoTrack) {
  MenuHost host;
  host.play(Kind::Movie);
  host.player->add_track(0, "video", 1, "");
  // A single video track, even with its size known, gives no Quality section.
  host.player->ints["track-list/0/demux-h"] = 1080;
  host.player->ints["track-list/0/demux-w"] = 1920;
  host.open(PlayerMenu::Playback);
  EXPECT_FALSE(host.shows("Quality", kPlaybackMenu));

  // The second track sits at list place 1 but has id 7.
  host.player->add_track(1, "video", 7, "");
  host.player->ints["track-list/1/demux-h"] = 720;
  host.frame();
  EXPECT_TRUE(host.shows("Quality", kPlaybackMenu));
  ASSERT_TRUE(host.click_text("720p", kPlaybackMenu));
  // The chip is named from the track's height, and clicking it writes the id, 7, not the list
  // place.
  EXPECT_EQ(host.player->written("vid"), "7");
}

TEST(PlayerMenus, SleepTimerChipsAndCountdown) {
  const std::pair<double, const char*> countdowns[] = {{-5, "0:00"},      {0.9, "0:00"},      {59.9, "0:59"},
                                                       {900, "15:00"},    {3599.5, "59:59"}, {3600, "1:00:00"},
                                                       {5400.5, "1:30:00"}, {36005, "10:00:05"}};
  // Countdowns truncate to whole seconds and show negatives as 0:00. So 59.9 gives 0:59 and 3599.5
  // gives 59:59, and from 3600 on an hour field appears, as in 1:00:00.
  for (const auto& [seconds, text] : countdowns) EXPECT_EQ(sleep_countdown_text(seconds), text) << seconds;

  MenuHost host;
  host.play(Kind::Movie);
  host.open(PlayerMenu::Playback);
  EXPECT_TRUE(painted_behind(*find_drawn("Off", kPlaybackMenu), palette::button)) << "Off while not armed";
  EXPECT_FALSE(host.shows("Pausing in", kPlaybackMenu));
  ASSERT_TRUE(host.click_text("15 min", kPlaybackMenu));
  ASSERT_TRUE(host.app.playback.sleep_at);
  // Choosing 15 min sets sleep_at 900 s after the current GUI time.
  EXPECT_DOUBLE_EQ(*host.app.playback.sleep_at - host.h.gui_now, 900);
  EXPECT_TRUE(host.shows("\xF0\x9F\x92\xA4  Pausing in 15:00", kPlaybackMenu));
  EXPECT_FALSE(painted_behind(*find_drawn("Off", kPlaybackMenu), palette::button));
  EXPECT_FALSE(painted_behind(*find_drawn("15 min", kPlaybackMenu), palette::button)) << "never shown selected";
  // After 61.5 s, 838.5 s remain, which truncates to 13 min 58 s.
  host.h.gui_now += 61.5;
  host.frame();
  EXPECT_TRUE(host.shows("Pausing in 13:58", kPlaybackMenu));
  ASSERT_TRUE(host.click_text("Off", kPlaybackMenu));
  EXPECT_FALSE(host.app.playback.sleep_at);
}

TEST(PlayerMenus, StatisticsKeepOnTopScreenshotAndOpenElsewhere) {
  MenuHost host;
  std::vector<bool> on_top;
  // The hook records every always-on-top request, so the two toggles can be checked in order.
  host.app.ctx.viewport.set_always_on_top = [&](bool on) { on_top.push_back(on); };
  // With no external player found, the generic "Open in another app" entry is expected.
  host.app.playback.found_players = {};
  host.play(Kind::Movie);
  host.open(PlayerMenu::Playback);
  ASSERT_TRUE(host.click_text("Show stream info  (I)", kPlaybackMenu));
  EXPECT_TRUE(host.app.playback.show_stats);
  ASSERT_TRUE(host.click_text("Keep window on top", kPlaybackMenu));
  ASSERT_TRUE(host.click_text("Keep window on top", kPlaybackMenu));
  EXPECT_FALSE(host.app.playback.always_on_top);
  // The second click turns the box off again: one true request, then one false.
  EXPECT_EQ(on_top, (std::vector<bool>{true, false}));

  EXPECT_TRUE(host.shows("Open in another app", kPlaybackMenu));
  host.app.playback.found_players.mpv = "/usr/bin/mpv";
  host.frame();
  // With mpv found, the entry names mpv. With VLC found as well, it names VLC.
  EXPECT_TRUE(host.shows("Open in mpv", kPlaybackMenu));
  host.app.playback.found_players.vlc = "/usr/bin/vlc";
  host.frame();
  EXPECT_TRUE(host.shows("Open in VLC", kPlaybackMenu));

  // Recorded commands are cleared, so the screenshot click must send exactly one,
  // screenshot-to-file.
  host.player->commands.clear();
  ASSERT_TRUE(host.click_text("\xF0\x9F\x93\xB7  Screenshot  (S)", kPlaybackMenu));
  ASSERT_EQ(host.player->commands.size(), 1u);
  EXPECT_EQ(host.player->commands[0].front(), "screenshot-to-file");
}

// The raised fill, and an edge in the stroke colour that still shows where the translucent card takes
// the colour of a bright picture.
TEST(PlayerMenus, UntickedBoxesHaveTheRaisedFillOfAWidgetAtRestAndAnEdge) {
  MenuHost host;
  host.play(Kind::Movie);
  host.open(PlayerMenu::Playback);
  ASSERT_FALSE(host.app.playback.show_stats);
  ASSERT_FALSE(host.app.playback.always_on_top);
  for (const char* text : {"Show stream info  (I)", "Keep window on top"}) {
    const std::optional<DrawnText> label = find_drawn(text, kPlaybackMenu);
    ASSERT_TRUE(label.has_value()) << text;
    // Each unticked box must show the raised fill and a stroke-coloured edge, with neither the
    // text fields' fill nor a text-coloured tick.
    EXPECT_GT(vertices_before_label(*label, palette::raised_fill), 0) << text;
    EXPECT_GT(vertices_before_label(*label, palette::stroke), 0) << text << ": the box's edge";
    EXPECT_EQ(vertices_before_label(*label, palette::field_fill), 0) << text << ": the text fields' fill";
    EXPECT_EQ(vertices_before_label(*label, palette::text), 0) << text << ": no tick in an unticked box";
  }
}

TEST(PlayerMenus, SubtitleTracksOffAndTheirAbsence) {
  MenuHost host;
  host.play(Kind::Movie);
  host.open(PlayerMenu::Subtitles);
  EXPECT_TRUE(host.shows("This stream has no built-in subtitles.", kSubtitlesMenu));
  // With no subtitle tracks, Off is the highlighted row.
  EXPECT_TRUE(painted_behind(*find_drawn("Off", kSubtitlesMenu), palette::highlight_fill));
  EXPECT_TRUE(host.shows("Your choice of language is remembered for other videos.", kSubtitlesMenu));

  two_tracks(*host.player, 0, "sub", "eng", "ger");
  host.frame();
  EXPECT_FALSE(host.shows("This stream has no built-in subtitles.", kSubtitlesMenu));
  // Once a track reports itself selected, Off loses its highlight.
  EXPECT_FALSE(painted_behind(*find_drawn("Off", kSubtitlesMenu), palette::highlight_fill));
  ASSERT_TRUE(host.click_text("German", kSubtitlesMenu));
  // German is track id 2, written to sid. Off then writes "no" and saves subs_off in the settings.
  EXPECT_EQ(host.player->written("sid"), "2");
  ASSERT_TRUE(host.click_text("Off", kSubtitlesMenu));
  EXPECT_EQ(host.player->written("sid"), "no");
  EXPECT_TRUE(host.app.store.settings.subs_off);
}

TEST(PlayerMenus, SubtitleSizeIsRaisedFollowsADragAndIsSavedOnceAtItsEnd) {
  MenuHost host;
  host.play(Kind::Movie);
  host.open(PlayerMenu::Subtitles);
  host.settle();
  const std::optional<DrawnText> value = find_drawn("100%", kSubtitlesMenu);
  ASSERT_TRUE(value);
  EXPECT_TRUE(painted_behind(*value, palette::raised_fill)) << "the track at rest has the raised fill";
  // h.saves counts store writes, and this value is the baseline for the drag.
  const int saves = host.h.saves;
  ImGuiIO& io = host.gui.io();
  io.MousePos = value->centre();
  host.frame();
  // The button goes down on the value first, then the pointer moves 12 px a frame for five frames,
  // a 60 px drag.
  io.MouseDown[0] = true;
  host.frame();
  for (int step = 0; step < 5; ++step) {
    io.MousePos.x += 12;
    host.frame();
  }
  const double dragged = host.app.store.settings.sub_scale;
  EXPECT_GT(dragged, 1.5) << "the size follows the pointer while dragged";
  // During the drag each frame writes sub-scale to the player with two decimals, while the store
  // is left alone.
  EXPECT_EQ(host.player->written("sub-scale"), two_decimals_text(dragged));
  EXPECT_EQ(host.h.saves, saves) << "nothing is written while the drag goes on";
  io.MouseDown[0] = false;
  host.frame();
  // Two frames after release the one save must have happened, holding the dragged value.
  host.frame();
  EXPECT_EQ(host.h.saves, saves + 1) << "written once when the drag ends";
  EXPECT_DOUBLE_EQ(host.h.last_saved.settings.sub_scale, dragged);
  EXPECT_TRUE(host.shows(percent_label(dragged), kSubtitlesMenu));
}

}  // namespace
