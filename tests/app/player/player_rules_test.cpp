/*
 * Checks pure player rules that need no running player: the speed ladder and its ends, volume
 * bounds, language-code matching, the stalled-video verdict, keyboard movement in the channel
 * list, and the rows of the stream statistics panel. Each test feeds fixed inputs to one free
 * function and compares the result. The statistics test answers property reads from in-memory
 * tables instead of a player.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/lists/channel_keys.hpp"
#include "app/player/language_match.hpp"
#include "app/player/player_steps.hpp"
#include "app/player/stalled_video.hpp"
#include "app/player/stats_rows.hpp"

TEST(PlayerSteps, SpeedStepsAndTheirEnds) {
  using Opt = std::optional<double>;
  // Each tuple is current speed, expected slower step and expected faster step. A speed off the
  // ladder snaps to its neighbours: 1.1 gives 1.0 and 1.25, 1.005 counts as 1.0, and an absent
  // speed acts like 1.0. Beyond the ends, 4.0 steps down to 2.0 and 0.25 steps up to 0.5.
  const std::vector<std::tuple<Opt, Opt, Opt>> cases{
      // current, slower, faster
      {1.0, 0.75, 1.25},   {0.5, std::nullopt, 0.75}, {2.0, 1.75, std::nullopt},
      {0.75, 0.5, 1.0},    {1.005, 0.75, 1.25},       {0.51, std::nullopt, 0.75},
      {1.1, 1.0, 1.25},    {std::nullopt, 0.75, 1.25}, {4.0, 2.0, std::nullopt},
      {0.25, std::nullopt, 0.5}};
  for (const auto& [current, slower, faster] : cases) {
    EXPECT_EQ(slower_speed(current), slower) << current.value_or(-1);
    EXPECT_EQ(faster_speed(current), faster) << current.value_or(-1);
  }
}

TEST(PlayerSteps, VolumeStaysWithinItsRange) {
  // The volume is clamped to 0..150. 148+5 stops at 150 and 3-5 stops at 0, while 100+5 shows that
  // the range goes past 100.
  EXPECT_EQ(stepped_volume(148, 5), 150);
  EXPECT_EQ(stepped_volume(3, -5), 0);
  EXPECT_EQ(stepped_volume(100, 5), 105);
  EXPECT_EQ(stepped_volume(150, 5), 150);
}

TEST(LanguageMatch, SameLengthAsciiCaseInsensitive) {
  EXPECT_TRUE(same_language("EN", "en"));
  EXPECT_TRUE(same_language("deu", "DEU"));
  // Codes of different length never match, so a two-letter code never equals a three-letter one,
  // and an empty code matches nothing.
  EXPECT_FALSE(same_language("en", "eng"));
  EXPECT_FALSE(same_language("en", ""));
  EXPECT_FALSE(same_language("\xC3\x89N", "\xC3\xA9n"));  // no case folding beyond ASCII
}

TEST(StalledVideo, ReloadsOnlyAFrozenPictureOnScreenWhoseClockRuns) {
  // The baseline every case is compared with. In the Reload case the clock moves from 10 to 14 (4
  // s) and the position from 50 to 53 (3 s) while the first field stays at 100. That reaches both
  // limits the two Keep cases fall just short of.
  const WatchdogSample base{100, 10.0, 50.0};
  struct Case {
    WatchdogSample now;
    bool recent;
    WatchdogVerdict verdict;
  };
  // When the first field rises from 100 to 101 the verdict is a refresh rather than a reload, and
  // only with recent set is it the variant with new pictures.
  const Case cases[] = {
      {{101, 11.0, 51.0}, true, WatchdogVerdict::RefreshWithNewPictures},
      {{101, 11.0, 51.0}, false, WatchdogVerdict::Refresh},
      {{100, 15.0, 54.0}, false, WatchdogVerdict::Refresh},  // not on screen
      {{100, 15.0, 40.0}, true, WatchdogVerdict::Refresh},   // position went back
      {{100, 15.0, 52.9}, true, WatchdogVerdict::Keep},      // less than 3 s of stream
      {{100, 13.9, 54.0}, true, WatchdogVerdict::Keep},      // less than 4 s of clock
      {{100, 14.0, 53.0}, true, WatchdogVerdict::Reload},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(judge_stalled_video(base, c.now, c.recent), c.verdict) << c.now.time << " " << c.now.position;
  }
}

TEST(ChannelKeys, MovesThroughTheListAndKeepsTheRowInView) {
  // The arguments after the list are the highlight, Up, Down, Enter, the scroll offset and the
  // view height. Rows are 58 tall, so the row at index i spans i*58 to i*58+58.
  const std::vector<size_t> list{4, 7, 9, 12};
  // Down with nothing highlighted takes the first row.
  auto r = channel_keys(list, std::nullopt, false, true, false, 0, 200);
  EXPECT_EQ(r.highlight, 4u);
  EXPECT_FALSE(r.play);
  // Up on the first row stays; Down on the last stays.
  EXPECT_EQ(channel_keys(list, 4, true, false, false, 0, 200).highlight, 4u);
  EXPECT_EQ(channel_keys(list, 12, false, true, false, 0, 400).highlight, 12u);
  // A highlight that is not listed (another category): Down takes the first row, Enter does nothing.
  EXPECT_EQ(channel_keys(list, 5, false, true, false, 0, 200).highlight, 4u);
  auto none = channel_keys(list, 5, false, false, true, 0, 200);
  EXPECT_FALSE(none.play);
  EXPECT_FALSE(none.highlight);
  // Enter with Down plays the highlighted channel and does not move.
  auto play = channel_keys(list, 7, false, true, true, 0, 200);
  EXPECT_EQ(play.play, 7u);
  EXPECT_FALSE(play.highlight);
  // Moving below the view puts the row at the bottom edge; above it, at the top edge.
  auto below = channel_keys(list, 9, false, true, false, 0, 200);
  EXPECT_EQ(below.highlight, 12u);
  // Down from 9 goes to 12, at index 3. Its bottom edge 3*58+58 = 232 lies below the 200-high
  // view, so the scroll becomes 232-200 = 32.
  EXPECT_FLOAT_EQ(*below.scroll_to, 3 * 58.0f + 58 - 200);
  auto above = channel_keys(list, 9, true, false, false, 100, 200);
  // Up from 9 goes to 7, at index 1, whose top at 58 is above the offset of 100, so the scroll
  // moves to that top.
  EXPECT_FLOAT_EQ(*above.scroll_to, 58.0f);
  // Down from 4 lands on 58..116, which already lies inside 0..200.
  EXPECT_FALSE(channel_keys(list, 4, false, true, false, 0, 200).scroll_to);
  // Before the list was ever drawn its height is unknown: the row goes to the top edge.
  EXPECT_FALSE(channel_keys(list, std::nullopt, false, true, false, 0, 0).scroll_to);
  // With an unknown height, Down from 7 to 9 scrolls to the top of index 2, 2*58 = 116.
  EXPECT_FLOAT_EQ(*channel_keys(list, 7, false, true, false, 0, 0).scroll_to, 2 * 58.0f);
  EXPECT_FALSE(channel_keys({}, std::nullopt, false, true, false, 0, 200).highlight);
}

namespace {

// Answers property reads from three name-keyed maps, so a test chooses which properties are
// readable. A name missing from its map reads as absent, and every flag reads false.
class TableProperties final : public PlayerProperties {
 public:
  std::map<std::string, double> doubles;
  std::map<std::string, int64_t> ints;
  std::map<std::string, std::string> strings;
  std::optional<double> get_double(std::string_view name) override { return find(doubles, name); }
  std::optional<int64_t> get_int64(std::string_view name) override { return find(ints, name); }
  std::optional<std::string> get_string(std::string_view name) override { return find(strings, name); }
  bool get_flag(std::string_view) override { return false; }

 private:
  template <class T>
  static std::optional<T> find(const std::map<std::string, T>& table, std::string_view name) {
    auto it = table.find(std::string(name));
    return it == table.end() ? std::nullopt : std::optional<T>(it->second);
  }
};

}  // namespace

TEST(StreamStats, RowsInOrderWithUnreadableOnesLeftOut) {
  TableProperties p;
  // The picture size comes from the second argument, not these tables, and is joined with
  // container-fps in the Video row. A video-bitrate of 4,500,000 shows as 4.50 Mb/s.
  p.doubles = {{"container-fps", 25.0}, {"video-bitrate", 4'500'000}, {"demuxer-cache-duration", 12.34}};
  p.ints = {{"frame-drop-count", 3}};
  p.strings = {{"video-codec", "h264"}, {"hwdec-current", "vaapi"}, {"audio-codec-name", "aac"},
               {"audio-params/channels", "stereo"}};
  const std::vector<StatsRow> expected{{"Video", "1920\u00d71080 @ 25.00 fps"},
                                       {"Codec", "h264"},
                                       {"Bitrate", "4.50 Mb/s"},
                                       {"Decoding", "Hardware (vaapi)"},
                                       {"Audio", "aac stereo"},
                                       {"Buffer", "12.3 s"},
                                       {"Dropped", "3 frames"}};
  EXPECT_EQ(stream_stats_rows(p, std::pair<int64_t, int64_t>{1920, 1080}), expected);

  TableProperties audio_only;
  audio_only.strings = {{"hwdec-current", "no"}, {"audio-codec-name", "mp3"}};
  // Without fps, size, codec, bitrate, cache or drop count, those rows are left out. hwdec-current
  // "no" shows as Software, and the missing channel layout leaves a trailing space after the
  // codec.
  const std::vector<StatsRow> sparse{{"Decoding", "Software"}, {"Audio", "mp3 "}};
  EXPECT_EQ(stream_stats_rows(audio_only, std::nullopt), sparse);
}
