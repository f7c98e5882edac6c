/*
 * Tests track_label, which builds a track's menu text from its language, title, codec, channels,
 * size and bitrate. Also tests the mapping from language codes to names, and the views that filter
 * a track list by type. Small builders fill a Track with only the fields a case needs and leave
 * the rest at their defaults.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playback/track.hpp"
#include "playback/track_label.hpp"

namespace {

// An empty language, title or codec and zero channels all stand for unknown.
Track track(std::string type, std::string lang = "", std::string title = "", std::string codec = "",
            int64_t channels = 0) {
  Track t;
  t.type = std::move(type);
  t.lang = std::move(lang);
  t.title = std::move(title);
  t.codec = std::move(codec);
  t.channels = channels;
  return t;
}

// Zero width, height or bitrate stands for unknown. The language and title only show when the
// height is missing.
Track video(int64_t width, int64_t height, int64_t bitrate, std::string lang = "", std::string title = "") {
  Track t = track("video", std::move(lang), std::move(title));
  t.width = width;
  t.height = height;
  t.bitrate = bitrate;
  return t;
}

// An external track gets "file" added at the end of its label's details.
Track external(Track t) {
  t.external = true;
  return t;
}

}  // namespace

TEST(TrackLabel, LabelsOfAudioSubtitleAndVideoTracks) {
  struct Case {
    Track track;
    size_t position;
    std::string label;
  };
  // The name part is the language, then the title after a single-spaced dot, unless the title
  // already holds the language name in any case; "und" in any case counts as no language. With
  // neither, it is "Track" and position + 1. Details follow after a double-spaced dot. The codec
  // is upper-cased in full, and channels read 1 mono, 2 stereo, 6 5.1, 8 7.1, else "N ch". For
  // video, a known height gives "1080p" and drops the name part. A width adds the size, and the
  // bitrate shows in Mb/s to one decimal (250'000 as 0.2).
  const std::vector<Case> cases{
      {track("audio", "ENG", "", "aac", 2), 0, "English  \u00b7  AAC stereo"},
      {track("audio", "fre", "Audio Description", "ac3", 6), 1, "French \u00b7 Audio Description  \u00b7  AC3 5.1"},
      {track("audio", "en", "English (SDH)", "", 0), 0, "English"},
      {track("audio", "en", "ENGLISH commentary"), 0, "English"},  // the title holds the name in any case
      {track("audio", "", "", "mp3", 3), 0, "Track 1  \u00b7  MP3 3 ch"},
      {track("audio", "", "", "", 1), 4, "Track 5  \u00b7  mono"},
      {track("audio", "ger", "", "eac3", 8), 0, "German  \u00b7  EAC3 7.1"},
      {track("audio", "spa", "", "", 0), 0, "Spanish"},  // no details: the label stands alone
      {track("audio", "deu", "", "stra\u00dfe"), 0, "German  \u00b7  STRASSE"},  // full upper case
      {track("sub", "und"), 2, "Track 3"},
      {external(track("sub", "und")), 2, "Track 3  \u00b7  file"},
      {track("sub", "", "Forced"), 0, "Forced"},
      {track("sub", " \t "), 1, "Track 2"},
      {track("sub", "pt-BR", "Brasil"), 0, "pt-BR \u00b7 Brasil"},
      {track("sub", " xx ", "Other"), 0, " xx  \u00b7 Other"},  // an unknown code keeps its blanks
      {track("sub", " en "), 0, "English"},                    // a known one is trimmed to look it up
      {track("sub", "UND", "Signs"), 0, "Signs"},
      {track("sub", "el", "\u0395\u039b\u039b\u0397\u039d\u0399\u039a\u0391"), 0,
       "Greek \u00b7 \u0395\u039b\u039b\u0397\u039d\u0399\u039a\u0391"},
      {track("sub", "tr", "TURKISH"), 0, "Turkish"},
      {track("sub", "ell", "Greek \u03a3"), 0, "Greek"},
      {video(1920, 1080, 4'500'000, "en", "Main"), 0, "1080p  (1920\u00d71080)  \u00b7  4.5 Mb/s"},
      {video(0, 1080, 4'500'000), 0, "1080p  \u00b7  4.5 Mb/s"},
      {video(1280, 0, 4'500'000, "fr", "Principal"), 0, "French \u00b7 Principal"},
      {video(1280, 0, 0), 1, "Track 2"},
      {video(640, 360, 0), 0, "360p  (640\u00d7360)"},
      {external(video(640, 360, 250'000)), 0, "360p  (640\u00d7360)  \u00b7  0.2 Mb/s file"},
  };
  // The track and its position are the only inputs, so the same track at another position changes
  // only the "Track N" fallback.
  for (const Case& c : cases) {
    EXPECT_EQ(track_label(c.track, c.position), c.label) << c.track.type << " " << c.track.lang << " " << c.track.title;
  }
}

TEST(TrackLabel, EveryCodeOfTheLanguageTableAndNothingElse) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> table{
      {"English", {"en", "eng"}},         {"French", {"fr", "fre", "fra"}},  {"Arabic", {"ar", "ara"}},
      {"Spanish", {"es", "spa"}},         {"German", {"de", "ger", "deu"}},  {"Italian", {"it", "ita"}},
      {"Portuguese", {"pt", "por"}},      {"Dutch", {"nl", "dut", "nld"}},   {"Turkish", {"tr", "tur"}},
      {"Russian", {"ru", "rus"}},         {"Polish", {"pl", "pol"}},         {"Swedish", {"sv", "swe"}},
      {"Norwegian", {"no", "nor"}},       {"Danish", {"da", "dan"}},         {"Finnish", {"fi", "fin"}},
      {"Greek", {"el", "gre", "ell"}},    {"Hebrew", {"he", "heb"}},         {"Hindi", {"hi", "hin"}},
      {"Urdu", {"ur", "urd"}},            {"Persian", {"fa", "per", "fas"}}, {"Chinese", {"zh", "chi", "zho"}},
      {"Japanese", {"ja", "jpn"}},        {"Korean", {"ko", "kor"}},         {"Romanian", {"ro", "rum", "ron"}},
      {"Hungarian", {"hu", "hun"}},       {"Czech", {"cs", "cze", "ces"}},   {"Albanian", {"sq", "alb", "sqi"}},
      {"Amazigh", {"ber", "zgh", "tzm"}},
  };
  // Pins the table at 28 languages, so a row dropped here cannot pass unnoticed.
  EXPECT_EQ(table.size(), 28u);
  for (const auto& [name, codes] : table) {
    for (const std::string& code : codes) {
      EXPECT_EQ(known_language_name(code), name) << code;
      std::string upper = code;
      // Upper-cases by subtracting 'a' and adding 'A'. This holds only because every code in the
      // table is lowercase ASCII, and it checks that lookup ignores case.
      for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
      EXPECT_EQ(known_language_name(upper), name) << upper;
    }
  }
  // Codes of other lengths, regional forms and other languages are not found.
  for (const char* code : {"e", "engl", "en-US", "pt-BR", "zz", "xyz", "und", "", "am", "zgh "}) {
    // Only exact two- or three-letter codes are found. Longer or shorter codes, regional forms,
    // "und" and a code with a trailing blank all miss.
    EXPECT_FALSE(known_language_name(code)) << code;
  }
  // Unlike known_language_name, language_name returns an unknown code as it stands. It returns
  // nothing for "und" or blanks.
  EXPECT_EQ(language_name("und"), std::nullopt);
  EXPECT_EQ(language_name("  "), std::nullopt);
  EXPECT_EQ(language_name("kur"), "kur");
}

// All the views keep the input order and compare the type string exactly.
TEST(TrackViews, FilterByTypeKeepingOrder) {
  std::vector<Track> tracks{video(1920, 1080, 0), track("audio", "eng"), track("sub", "fre"), video(0, 0, 0),
                            track("audio", "fra"), track("Audio", "x"), track("sub", "ger")};
  tracks[0].id = 1;
  tracks[3].id = 2;
  auto audio = audio_tracks(tracks);
  ASSERT_EQ(audio.size(), 2u);
  EXPECT_EQ(audio[0].lang, "eng");
  EXPECT_EQ(audio[1].lang, "fra");  // "Audio" is another type: the comparison is exact
  auto subtitles = subtitle_tracks(tracks);
  ASSERT_EQ(subtitles.size(), 2u);
  EXPECT_EQ(subtitles[1].lang, "ger");
  // A video track without a known height is no quality to choose, but stays a video track.
  auto videos = video_tracks(tracks);
  ASSERT_EQ(videos.size(), 1u);
  EXPECT_EQ(videos[0].id, 1);
  // retain_tracks_of_type compares only the type, so the video with no height is kept here, unlike
  // in video_tracks.
  auto retained = retain_tracks_of_type(tracks, "video");
  ASSERT_EQ(retained.size(), 2u);
  EXPECT_EQ(retained[1].id, 2);
  // A list with no track of the wanted type gives an empty result.
  EXPECT_TRUE(audio_tracks({video(1, 1, 0), track("sub")}).empty());
  EXPECT_TRUE(retain_tracks_of_type(tracks, "data").empty());
}
