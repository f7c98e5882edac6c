#include "support/test_media.hpp"

#include <httplib.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <future>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "support/test_files.hpp"

namespace fs = std::filesystem;

namespace {

const char* const kPicture = "testsrc=size=320x240:rate=25:duration=";
constexpr int kLiveSeconds = 12;  // looped without end when served

extern "C" char** environ;

void ffmpeg(const std::vector<std::string>& args) {
  std::vector<std::string> command = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
  command.insert(command.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int status = -1;
  if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
      !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("ffmpeg failed making test media");
  }
}

// Picture and two tones of `seconds`, as the first three inputs.
std::vector<std::string> sources(int seconds) {
  std::string length = std::to_string(seconds);
  return {"-f", "lavfi", "-i", kPicture + length,
          "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=" + length,
          "-f", "lavfi", "-i", "sine=frequency=660:sample_rate=48000:duration=" + length};
}

std::vector<std::string> coding() {
  return {"-c:v", "mpeg2video", "-q:v", "5", "-g", "25", "-c:a", "mp2", "-b:a", "96k",
          "-metadata:s:a:0", "language=eng", "-metadata:s:a:1", "language=fra"};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct MediaFolder {
  TestMedia media;
  ~MediaFolder() {
    std::error_code ignored;
    fs::remove_all(media.dir, ignored);
  }
};

TestMedia make_media() {
  std::string pattern = (fs::temp_directory_path() / "kaldora-media-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  TestMedia media;
  media.dir = pattern;
  media.file = media.dir / "file.mkv";
  media.ts = media.dir / "stream.ts";
  media.live_ts = media.dir / "live-source.ts";  // served as /live.ts, endlessly
  media.hls_dir = media.dir / "hls";

  fs::path subtitles = media.dir / "subtitles.srt";
  write_file(subtitles, "1\n00:00:00,000 --> 00:00:04,000\nHello\n");
  fs::path german = media.dir / "german.srt";
  write_file(german, "1\n00:00:00,000 --> 00:00:04,000\nHallo\n");
  const std::vector<std::string> two_tracks = {"-map", "0:v", "-map", "1:a", "-map", "2:a"};
  fs::create_directories(media.hls_dir / "v0");
  // The four encodings run side by side.
  std::vector<std::vector<std::string>> jobs = {
      sources(4) + std::vector<std::string>{"-i", subtitles.string(), "-i", german.string()} + two_tracks +
          std::vector<std::string>{"-map", "3:s", "-map", "4:s"} + coding() +
          std::vector<std::string>{"-c:s", "srt", "-metadata:s:s:0", "language=eng", "-metadata:s:s:1",
                                   "language=ger", "-metadata:s:s:1", "title=Deutsch", media.file.string()},
      sources(4) + two_tracks + coding() + std::vector<std::string>{"-f", "mpegts", media.ts.string()},
      sources(kLiveSeconds) + two_tracks + coding() +
          std::vector<std::string>{"-f", "mpegts", media.live_ts.string()},
      sources(4) + two_tracks + coding() +
          std::vector<std::string>{"-f", "hls", "-hls_time", "1", "-hls_playlist_type", "vod",
                                   "-hls_segment_filename", (media.hls_dir / "v0" / "seg%03d.ts").string(),
                                   (media.hls_dir / "v0" / "index.m3u8").string()},
  };
  std::vector<std::future<void>> running;
  for (const auto& job : jobs) running.push_back(std::async(std::launch::async, [job]() { ffmpeg(job); }));
  for (auto& job : running) job.get();

  const std::string stream_info = "#EXT-X-STREAM-INF:BANDWIDTH=900000,RESOLUTION=320x240\n";
  write_file(media.hls_dir / "master.m3u8", "#EXTM3U\n" + stream_info + "v0/index.m3u8\n");
  write_file(media.hls_dir / "missing-variant.m3u8", "#EXTM3U\n" + stream_info + "gone/index.m3u8\n");
  return media;
}

}  // namespace

const TestMedia& test_media() {
  static MediaFolder folder{make_media()};
  return folder.media;
}

MediaServer::MediaServer() : server_(std::make_unique<httplib::Server>()), stopping_(std::make_shared<std::atomic<bool>>(false)) {
  const TestMedia& media = test_media();
  auto live = std::make_shared<std::string>(read_file(media.live_ts));
  server_->set_mount_point("/", media.dir.string());
  server_->Get("/live.ts", [live, stopping = stopping_, ended = live_ended_](const httplib::Request&,
                                                                               httplib::Response& response) {
    response.set_chunked_content_provider("video/mp2t", [live, stopping, ended](size_t offset, httplib::DataSink& sink) {
      constexpr size_t kPiece = 16 * 1024;
      const double bytes_per_second = static_cast<double>(live->size()) / kLiveSeconds;
      if (*stopping || !sink.is_writable()) return false;
      if (*ended) {
        sink.done();
        return true;
      }
      size_t at = offset % live->size();
      size_t length = std::min(kPiece, live->size() - at);
      if (!sink.write(live->data() + at, length)) return false;
      if (offset > static_cast<size_t>(bytes_per_second)) {  // the first second comes at once
        std::this_thread::sleep_for(std::chrono::duration<double>(length / bytes_per_second / 2.0));
      }
      return true;
    });
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("media server could not bind");
  thread_ = std::thread([server = server_.get()]() { server->listen_after_bind(); });
  for (int i = 0; i < 1000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

MediaServer::~MediaServer() {
  *stopping_ = true;
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string MediaServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}
