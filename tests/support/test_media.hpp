#pragma once
// Short test media made with ffmpeg once per test program (320x240 test picture at 25 frames/s, sine
// tones), and an in-process HTTP server on 127.0.0.1 that serves them as a player would meet them.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

struct TestMedia {
  std::filesystem::path dir;
  std::filesystem::path file;     // Matroska, 4 s: video, audio "eng" and "fra", subtitles "eng" and
                                  // "ger" (titled "Deutsch")
  std::filesystem::path ts;       // MPEG-TS, 4 s: video, audio "eng" and "fra"
  std::filesystem::path live_ts;  // MPEG-TS, 12 s, served endlessly as a live channel
  std::filesystem::path hls_dir;  // master.m3u8 -> v0/index.m3u8 with 1 s segments, 4 s
};

// Made on first use in a private temporary folder, removed at exit. Throws when ffmpeg fails.
const TestMedia& test_media();

namespace httplib {
class Server;
}

// Serves the test media on an ephemeral loopback port:
//   /file.mkv, /stream.ts          the files
//   /live.ts                       the live file looped without end, at about twice real time
//   /hls/master.m3u8               master playlist of one variant
//   /hls/missing-variant.m3u8      master playlist whose variant answers 404
//   anything else                  404
class MediaServer {
 public:
  MediaServer();
  ~MediaServer();
  MediaServer(const MediaServer&) = delete;
  MediaServer& operator=(const MediaServer&) = delete;

  std::string url(std::string_view path) const;  // "http://127.0.0.1:{port}{path}"
  // Makes every "/live.ts" answer, running or to come, end as a finished answer: the stream ends.
  void end_live_answers() { *live_ended_ = true; }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::shared_ptr<std::atomic<bool>> stopping_;
  std::shared_ptr<std::atomic<bool>> live_ended_ = std::make_shared<std::atomic<bool>>(false);
  std::thread thread_;
  int port_ = 0;
};
