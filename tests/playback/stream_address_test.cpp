#include "playback/stream_address.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "playback/c_string.hpp"
#include "support/temp_home.hpp"

TEST(StreamAddress, StreamingSchemesPass) {
  for (const char* address : {"http://h/live/1.ts", "HTTPS://h/a.m3u8", "rtmp://h/app", "rtmps://h/app",
                              "rtsp://h:554/s", "rtp://239.0.0.1:5004", "udp://@239.0.0.1:1234", "srt://h:9000",
                              "mms://h/s"}) {
    EXPECT_TRUE(is_playable_address(address)) << address;
  }
}

// Refused here: internal protocols, plain paths with no scheme, an empty scheme, a blank before or
// inside the scheme, and descriptor, appending, concat and subfile forms.
TEST(StreamAddress, InternalProtocolsAndOtherFormsAreRefused) {
  for (const char* address :
       {"av://lavfi:sine", "lavfi://testsrc", "memory://abc", "edl://a.mkv", "ytdl://x", "dvb://1", "cdda://",
        "smb://h/s", "/home/u/film.mkv", "film.mkv", "-", "", "://h", " http://h/x", "ht tp://h/x",
        "fd://0", "fdclose://3", "appending://x", "concat:a|b", "subfile,,start,0,end,1,,:/etc/passwd"}) {
    EXPECT_FALSE(is_playable_address(address)) << address;
  }
}

TEST(StreamAddress, FileAddressesMustNameARegularFile) {
  TempHome home;
  auto film = home.path() / "my film.mkv";
  // The temporary stream writes one byte and closes at the end of the statement, so the file
  // exists before the first check.
  std::ofstream(film) << "x";
  EXPECT_TRUE(is_playable_address("file://" + film.string()));
  EXPECT_TRUE(is_playable_address("file://" + home.path().string() + "/my%20film.mkv"));
  EXPECT_TRUE(is_playable_address("file://localhost" + film.string()));
  EXPECT_FALSE(is_playable_address("file://" + home.path().string()));  // a folder
  EXPECT_FALSE(is_playable_address("file://" + home.path().string() + "/missing.mkv"));
  EXPECT_FALSE(is_playable_address("file:///dev/zero"));
  EXPECT_FALSE(is_playable_address("file:///dev/video0"));
  EXPECT_FALSE(is_playable_address("file://other-host/etc/hosts"));
  EXPECT_FALSE(is_playable_address("file:///dev/%7a%65ro"));
  EXPECT_FALSE(is_playable_address("file://" + film.string() + "%00"));
  EXPECT_FALSE(is_playable_address("file://" + film.string() + "%4"));
}

// Embedded NULs are removed rather than ending the string, so "-1\0" followed by "0" joins into
// "-10". to_c_strings keeps the order of its elements.
TEST(CString, NulCharactersAreDropped) {
  using namespace std::string_literals;
  EXPECT_EQ(to_c_string("a\0b\0"s), "ab");
  EXPECT_EQ(to_c_string(""), "");
  EXPECT_EQ(to_c_strings({"seek"s, "-1\0"s "0"s, "relative"s}), (std::vector<std::string>{"seek", "-10", "relative"}));
}
