/*
 * Tests the pairing, update-check and installer jobs against fake services, each run on the test
 * thread. Inbox holds both ends of a worker channel and a waker; drain reads every queued message
 * so the tests can count replies exactly, and repainted reports whether a job left a deadline on
 * the waker.
 */
#include "jobs/maker_jobs.hpp"

#include <gtest/gtest.h>

#include "support/fake_services.hpp"
#include "support/temp_home.hpp"

namespace {

struct Inbox {
  std::pair<WorkerSender, WorkerReceiver> ends = WorkerChannel::open();
  WakerHandle waker = std::make_shared<Waker>([] { return 5.0; });

  std::vector<WorkerMsg> drain() {
    std::vector<WorkerMsg> messages;
    while (std::optional<WorkerMsg> message = ends.second.try_recv()) messages.push_back(std::move(*message));
    return messages;
  }
  // A value from take_deadline is taken as the sign that the job asked for a repaint.
  bool repainted() { return waker->take_deadline().has_value(); }
};

std::string mz_body(size_t size) {
  // Zero bytes after an "MZ" start; only the size varies between the two files served.
  std::string body(size, '\0');
  body[0] = 'M';
  body[1] = 'Z';
  return body;
}

}  // namespace

TEST(PairingJob, RegistrationThenPoll) {
  fake::FakeServices service;
  service.set_device("QWE789", "1234");
  service.set_playlist_json(R"({"link":"http://tv.example/list.m3u","name":"Phone","updatedAt":7})");
  Inbox inbox;
  // The true flag asks for registration before the poll; the job without it must send no register
  // request at all.
  run_pairing_job(PairingJob{inbox.ends.first, "secret", inbox.waker, true, service.origin()});
  auto messages = inbox.drain();
  // Registration answers first with the device code, then the poll answers with the playlist.
  ASSERT_EQ(messages.size(), 2u);
  auto* code = std::get_if<worker::PairingCode>(&messages[0]);
  ASSERT_TRUE(code);
  EXPECT_EQ(code->device.code, "QWE789");
  EXPECT_EQ(code->device.pin, "1234");
  auto* polled = std::get_if<worker::RemotePlaylistPolled>(&messages[1]);
  ASSERT_TRUE(polled && polled->playlist);
  EXPECT_EQ(polled->playlist->link, "http://tv.example/list.m3u");
  EXPECT_EQ(polled->playlist->updated_at, 7);
  EXPECT_TRUE(inbox.repainted());
}

TEST(PairingJob, FailedRegistrationIsSilentAndThePollStillAnswers) {
  fake::FakeServices service;
  service.set_reply("POST", "/api/tv/register", fake::Reply{500, "{}"});
  service.set_playlist_json(R"({"link":"http://tv.example/list.m3u"})");
  Inbox inbox;
  run_pairing_job(PairingJob{inbox.ends.first, "secret", inbox.waker, true, service.origin()});
  auto messages = inbox.drain();
  // A failed registration sends no PairingCode, but the poll still reports the playlist.
  ASSERT_EQ(messages.size(), 1u);
  auto* polled = std::get_if<worker::RemotePlaylistPolled>(&messages[0]);
  ASSERT_TRUE(polled && polled->playlist);
  EXPECT_EQ(polled->playlist->link, "http://tv.example/list.m3u");
}

TEST(PairingJob, WithoutRegistrationExactlyOneAnswerEvenOnFailure) {
  fake::FakeServices service;
  service.set_reply("GET", "/api/tv/playlist", fake::Reply{401, "{}"});
  Inbox inbox;
  run_pairing_job(PairingJob{inbox.ends.first, "secret", inbox.waker, false, service.origin()});
  auto messages = inbox.drain();
  ASSERT_EQ(messages.size(), 1u);
  auto* polled = std::get_if<worker::RemotePlaylistPolled>(&messages[0]);
  ASSERT_TRUE(polled);
  // A refused poll still sends one RemotePlaylistPolled reply, with no playlist.
  EXPECT_FALSE(polled->playlist);
  EXPECT_TRUE(service.requests_to("/api/tv/register").empty());
  EXPECT_TRUE(inbox.repainted());
}

TEST(UpdateCheckJob, CarriesTheResultAndTheSilentFlag) {
  fake::FakeServices feed;
  feed.set_windows("0.9.0", "https://downloads.kaldora.example/setup.exe", "");
  for (bool silent : {true, false}) {
    Inbox inbox;
    run_update_check_job(UpdateCheckJob{inbox.ends.first, inbox.waker, silent, feed.feed_url()});
    auto messages = inbox.drain();
    ASSERT_EQ(messages.size(), 1u);
    auto* checked = std::get_if<worker::UpdateChecked>(&messages[0]);
    ASSERT_TRUE(checked);
    // The silent flag is copied unchanged into the reply for both values.
    EXPECT_EQ(checked->silent, silent);
    ASSERT_TRUE(checked->result.ok());
    ASSERT_TRUE(checked->result.value());
    EXPECT_EQ(checked->result.value()->version, "0.9.0");
    EXPECT_TRUE(inbox.repainted());
  }
  feed.set_reply("GET", "/updates/version.json", fake::Reply{404, "{}"});
  Inbox inbox;
  run_update_check_job(UpdateCheckJob{inbox.ends.first, inbox.waker, false, feed.feed_url()});
  auto messages = inbox.drain();
  ASSERT_EQ(messages.size(), 1u);
  auto* failed = std::get_if<worker::UpdateChecked>(&messages[0]);
  ASSERT_TRUE(failed && !failed->result.ok());
  // An HTTP 404 from the feed becomes this user-facing text, not an empty result.
  EXPECT_EQ(failed->result.error(), "Nothing was found at that address (HTTP 404). Check the address with your provider.");
}

TEST(InstallerJob, SendsThePathOrTheReason) {
  TempHome home;
  fake::FakeServices feed;
  feed.set_file("/setup.exe", mz_body(1048576));
  // 1048576 bytes is accepted and one byte less is refused with kNotAnInstaller.
  feed.set_file("/small.exe", mz_body(1048575));
  auto accept = [](const std::filesystem::path&) { return true; };

  Inbox inbox;
  auto progress = std::make_shared<DownloadProgress>();
  run_installer_job(InstallerJob{inbox.ends.first, UpdateInfo{"0.9.0", feed.url("/setup.exe"), ""}, progress,
                                 inbox.waker, accept});
  auto messages = inbox.drain();
  ASSERT_EQ(messages.size(), 1u);
  auto* ready = std::get_if<worker::InstallerReady>(&messages[0]);
  ASSERT_TRUE(ready && ready->path.ok()) << (ready ? ready->path.error() : "");
  // The saved file's name is built from the version in UpdateInfo, not from the downloaded file's
  // name.
  EXPECT_TRUE(ready->path.value().ends_with("/KALDORA-VIEW-Setup-0.9.0.exe"));
  // The shared progress counter ends at the full body size.
  EXPECT_EQ(progress->downloaded.load(), 1048576u);
  EXPECT_TRUE(inbox.repainted());

  run_installer_job(InstallerJob{inbox.ends.first, UpdateInfo{"0.9.0", feed.url("/small.exe"), ""},
                                 std::make_shared<DownloadProgress>(), inbox.waker, accept});
  messages = inbox.drain();
  ASSERT_EQ(messages.size(), 1u);
  auto* refused = std::get_if<worker::InstallerReady>(&messages[0]);
  ASSERT_TRUE(refused && !refused->path.ok());
  EXPECT_EQ(refused->path.error(), kNotAnInstaller);
}
