// A provider's live channel played by the App with the real libmpv in a real window (Xvfb, Mesa's
// software renderer): the HLS form of its address answers 404, so the App falls back to the MPEG-TS
// address, whose picture is then drawn.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "playback/mpv_player.hpp"
#include "provider/progress.hpp"
#include "provider/xtream_client.hpp"
#include "support/fake_provider.hpp"
#include "support/raw_http_server.hpp"
#include "support/real_player_app.hpp"
#include "text/url_host.hpp"

namespace {

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

// ctest: own process
TEST(LivePlayback, AFailedHlsAddressFallsBackToMpegTsAndTheVideoIsDrawn) {
  hold_system_libmpv();
  GlWindow window(800, 600);
  ASSERT_TRUE(window.ok()) << window.error();

  // The provider's catalogue as the program loads it, so the channel's address is the provider's own.
  fake::Provider provider;
  fake::Catalogue catalogue;
  catalogue.live = 1;
  provider.set_catalogue(catalogue);
  Progress progress;
  auto synced = XtreamClient(provider.base_url(), "user", "pass").sync(progress);
  ASSERT_TRUE(synced.ok()) << synced.error();
  ASSERT_EQ(synced.value().catalog.live.items.size(), 1u);
  const Item channel = synced.value().catalog.live.items[0];
  const std::string ts_path = "/live/user/pass/" + std::to_string(fake::kLiveIdBase) + ".ts";
  ASSERT_EQ(channel.url, provider.base_url() + ts_path);

  auto hls_asks = std::make_shared<std::atomic<int>>(0);
  auto ts_asks = std::make_shared<std::atomic<int>>(0);
  const std::string hls_path = "/live/user/pass/" + std::to_string(fake::kLiveIdBase) + ".m3u8";
  provider.set_route(hls_path, [hls_asks](const httplib::Request&, httplib::Response& response) {
    ++*hls_asks;
    response.status = 404;
  });
  auto media = std::make_shared<const std::string>(file_bytes(test_media().live_ts));
  provider.set_route(ts_path, [ts_asks, media](const httplib::Request&, httplib::Response& response) {
    ++*ts_asks;
    response.set_content(*media, "video/mp2t");
  });

  AppHarness h;
  Store store;
  store.playlists = {Playlist{1, "Provider", XtreamSource{provider.base_url(), "user", "pass"}, 1, std::nullopt}};
  store.active = 1;
  store.device_secret = "kept";
  App& app = start_with_real_player(h, store);
  ASSERT_TRUE(app.playback.player.mpv()) << app.playback.player_error.value_or("");
  app.catalogue.install(std::make_shared<Catalog>(synced.value().catalog));

  window.frame([&] { app.play_item(channel, "Live TV"); });
  ASSERT_TRUE(app.playback.now_playing);
  EXPECT_EQ(app.playback.now_playing->url, provider.base_url() + hls_path) << "the HLS form is tried first";

  EXPECT_TRUE(frames_until([&] { window.frame([&] { app.update(h.ctx); }); },
                           [&] { return app.playback.player.mpv()->frames_rendered() >= 3; }, std::chrono::seconds(30)))
      << "the fallback's picture is drawn";
  EXPECT_GE(hls_asks->load(), 1);
  EXPECT_GE(ts_asks->load(), 1);
  ASSERT_TRUE(app.playback.now_playing);
  EXPECT_EQ(app.playback.now_playing->url, channel.url);
  EXPECT_FALSE(app.playback.now_playing->fallback_url);
  EXPECT_TRUE(app.playback.hls_failed_hosts.contains(url_host(channel.url)));
  EXPECT_TRUE(app.navigation.screen.is(Screen::Player));

  app.playback.player.mpv()->shutdown(true);
}

// A live channel whose stream ends after about two seconds every time. Reloads that each paint two
// seconds of pictures do not count as recovery: the channel fails after three of them, and asks for no
// more. One whose third load plays on (an endless stream, ended once the App counts the channel
// recovered) has recovered after half a minute of pictures without a break, and gets three fresh reloads.
// The GUI clock moves only by new pictures, a picture's time each (a second each while that third load
// plays on), never by the real time a frame took: a slow frame on a busy machine is no break in the
// pictures, and a slow machine paints no fewer seconds of them.
TEST(LivePlayback, AChannelThatKeepsEndingFailsAfterThreeReloadsUnlessItPlayedOnLongEnough) {
  hold_system_libmpv();
  GlWindow window(800, 600);
  ASSERT_TRUE(window.ok()) << window.error();
  const std::string stream = file_bytes(test_media().ts);
  auto short_stream = std::make_shared<const std::string>(stream.substr(0, stream.size() / 2 / 188 * 188));
  MediaServer media;
  fake::Provider provider;
  auto asks = std::make_shared<std::atomic<int>>(0);
  auto endless_ask = std::make_shared<std::atomic<int>>(0);  // the ask sent to the endless stream (0: none)
  provider.set_route("/channel.ts", [asks, endless_ask, short_stream, endless = media.url("/live.ts")](
                                        const httplib::Request&, httplib::Response& response) {
    if (++*asks == *endless_ask) {
      response.set_redirect(endless);
      return;
    }
    response.set_content(*short_stream, "video/mp2t");
  });
  Item channel = make_item(Kind::Live, "Ends Soon");
  channel.url = provider.base_url() + "/channel.ts";

  struct Case {
    bool plays_on_in_third_load;
    uint32_t reloads;
  };
  for (const Case& c : {Case{false, 3}, Case{true, 5}}) {
    AppHarness h;
    App& app = start_with_real_player(h, Store{});
    ASSERT_TRUE(app.playback.player.mpv()) << app.playback.player_error.value_or("");
    if (c.plays_on_in_third_load) *endless_ask = asks->load() + 3;
    window.frame([&] { app.play_item(channel, "Live TV"); });
    ASSERT_TRUE(app.playback.now_playing);

    uint32_t reloads = 0, retries = 0;
    uint64_t frames = 0;
    int moved_seconds = 0;
    std::optional<int> recovered_after;  // the seconds moved when the App counted the channel recovered
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(3) * kDeadlineStretch;
    while (std::chrono::steady_clock::now() < until && app.playback.now_playing &&
           !app.playback.now_playing->status.is(PlaybackStatus::Failed)) {
      const bool playing_on = c.plays_on_in_third_load && reloads == 2 && !recovered_after;
      const uint64_t frames_now = app.playback.player.mpv()->frames_rendered();
      const double step = frames_now == frames ? 0.0 : playing_on ? 1.0 : 0.04;  // 0.04: at 25 a second
      if (playing_on && step > 0) ++moved_seconds;
      frames = frames_now;
      // The App judges the frame before the clock moves, and the paint is stamped after: the next frame
      // is judged at the time of the last paint, as the program's frames are when they come quickly.
      window.frame([&] {
        app.update(h.ctx);
        h.gui_now += step;
      });
      if (!app.playback.now_playing) break;
      if (app.playback.now_playing->retries > retries) ++reloads;
      if (playing_on && app.playback.now_playing->retries == 0) {
        recovered_after = moved_seconds;
        media.end_live_answers();
      }
      retries = app.playback.now_playing->retries;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(app.playback.now_playing);
    EXPECT_TRUE(app.playback.now_playing->status.is(PlaybackStatus::Failed)) << "still reloading after " << reloads;
    EXPECT_EQ(app.playback.now_playing->status.error, "The channel stopped broadcasting.");
    EXPECT_EQ(reloads, c.reloads);
    EXPECT_EQ(recovered_after.has_value(), c.plays_on_in_third_load);
    if (recovered_after) EXPECT_GE(*recovered_after, 30) << "counted recovered before half a minute of pictures";

    // Failed means failed: no more connections to the provider.
    const int asked = asks->load();
    for (int frame = 0; frame < 50; ++frame) {
      window.frame([&] { app.update(h.ctx); });
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(asks->load(), asked);
    app.playback.player.mpv()->shutdown(true);
  }
}

namespace {

// The answer of a live server that sends `body` once and then ends it, in one of the ways servers end
// an answer: a length, chunked, or by closing the connection with neither.
enum class AnswerEnd { Length, Chunked, Close };

std::string live_answer(const std::string& body, AnswerEnd end) {
  std::string head = "HTTP/1.1 200 OK\r\nContent-Type: video/mp2t\r\n";
  switch (end) {
    case AnswerEnd::Length: return head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    case AnswerEnd::Close: return head + "\r\n" + body;
    case AnswerEnd::Chunked: {
      std::string answer = head + "Transfer-Encoding: chunked\r\n\r\n";
      constexpr size_t kChunk = 64 * 1024;
      for (size_t at = 0; at < body.size(); at += kChunk) {
        const std::string chunk = body.substr(at, kChunk);
        char size[20];
        std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
        answer += size + chunk + "\r\n";
      }
      return answer + "0\r\n\r\n";
    }
  }
  return head;
}

}  // namespace

// A dead channel: its server sends a 3 s stream and then ends the answer, each time it is asked. Whether
// the answer ends by its length, its last chunk or a closed connection, the channel is opened at most
// four times in all (the first load and three more) and then fails, and is never asked for again.
TEST(LivePlayback, ADeadChannelIsOpenedAtMostFourTimesHoweverItsServerEndsTheAnswer) {
  hold_system_libmpv();
  GlWindow window(800, 600);
  ASSERT_TRUE(window.ok()) << window.error();
  const std::string stream = file_bytes(test_media().ts);  // 4 s
  const std::string three_seconds = stream.substr(0, stream.size() * 3 / 4 / 188 * 188);

  for (AnswerEnd end : {AnswerEnd::Length, AnswerEnd::Chunked, AnswerEnd::Close}) {
    SCOPED_TRACE(static_cast<int>(end));
    fake::RawHttpServer server(live_answer(three_seconds, end));
    Item channel = make_item(Kind::Live, "Dead Channel");
    channel.url = server.url("/channel.ts");
    AppHarness h;
    App& app = start_with_real_player(h, Store{});
    ASSERT_TRUE(app.playback.player.mpv()) << app.playback.player_error.value_or("");
    window.frame([&] { app.play_item(channel, "Live TV"); });
    ASSERT_TRUE(app.playback.now_playing);

    auto last = std::chrono::steady_clock::now();
    const auto until = last + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until && server.connections() <= 4 && app.playback.now_playing &&
           !app.playback.now_playing->status.is(PlaybackStatus::Failed)) {
      const auto now = std::chrono::steady_clock::now();
      h.gui_now += std::chrono::duration<double>(now - last).count();
      last = now;
      window.frame([&] { app.update(h.ctx); });
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(app.playback.now_playing);
    EXPECT_TRUE(app.playback.now_playing->status.is(PlaybackStatus::Failed)) << server.connections() << " connections";
    EXPECT_EQ(app.playback.now_playing->status.error, "The channel stopped broadcasting.");
    EXPECT_EQ(server.connections(), 4);

    const int asked = server.connections();
    for (int frame = 0; frame < 100; ++frame) {
      window.frame([&] { app.update(h.ctx); });
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(server.connections(), asked) << "a failed channel is not asked again";
    app.playback.player.mpv()->shutdown(true);
  }
}
