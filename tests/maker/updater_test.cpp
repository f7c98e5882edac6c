/*
 * Tests the update path. parse_version and is_newer_version decide whether a feed's version is
 * later, and check_for_update reads the "windows" entry of a JSON feed served by FakeServices.
 * download_installer fetches the file over https or from this computer and reports progress. It
 * saves the file with the same size, mark and signature checks as save_installer, into a private
 * folder under TempHome's tmp.
 */
#include "maker/updater.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "support/fake_services.hpp"
#include "support/signed_installer.hpp"
#include "support/temp_home.hpp"

namespace fs = std::filesystem;
using Parts = std::vector<uint64_t>;

namespace {

std::string mz_body(size_t size) {
  // Filled with 0x90 and marked "MZ"; it writes the first two bytes unconditionally, so callers
  // pass a size of at least 2.
  std::string body(size, '\x90');
  body[0] = 'M';
  body[1] = 'Z';
  return body;
}

const SignatureCheck kAcceptAll = [](const fs::path&) { return true; };

// Unix time in seconds, used to bracket the request's t stamp.
int64_t now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

TEST(ParseVersion, DottedNumbersWithEverythingElseAsZero) {
  // Parts are split on '.', each trimmed of spaces and allowed a leading '+'. Digits are read up
  // to the first other character, so "0-beta" is 0. Empty, non-numeric, negative or over 2^64 - 1
  // parts become 0, and an empty text is {0}.
  const std::pair<const char*, Parts> cases[] = {
      {"1.10.2", {1, 10, 2}},
      {"2", {2}},
      {"1.0-beta", {1, 0}},
      {"", {0}},
      {"1..2", {1, 0, 2}},
      {"1.", {1, 0}},
      {" 3 . +4 ", {3, 4}},
      {"+", {0}},
      {"-1", {0}},
      {"1.x.3", {1, 0, 3}},
      {"18446744073709551615", {std::numeric_limits<uint64_t>::max()}},
      {"18446744073709551616", {0}},
  };
  for (const auto& [text, parts] : cases) EXPECT_EQ(parse_version(text), parts) << '"' << text << '"';
}

TEST(IsNewerVersion, OnlyALaterVersionIsOffered) {
  for (const char* same_or_older : {"0.6.0", "v0.6.0", " 0.6 ", "0.5.9", "V1.0", "0.6.0.0", "", "vvv0.6"}) {
    EXPECT_FALSE(is_newer_version(same_or_older, "0.6.0")) << same_or_older;
  }
  for (const char* newer : {"0.6.1", "v0.7", "0.6.0.1", "1", " 0.10 ", "vv0.7"}) {
    EXPECT_TRUE(is_newer_version(newer, "0.6.0")) << newer;
  }
}

class UpdateFeedTest : public ::testing::Test {
 protected:
  TempHome home_;
  fake::FakeServices feed_;
};

TEST_F(UpdateFeedTest, NewerVersionBecomesAnOfferAsSent) {
  feed_.set_windows("v0.7", "https://downloads.kaldora.example/setup.exe", "Faster guide");
  int64_t before = now_seconds();
  // The offer keeps the version text as sent, "v" included.
  auto offer = check_for_update(feed_.feed_url());
  ASSERT_TRUE(offer.ok()) << offer.error();
  ASSERT_TRUE(offer.value());
  EXPECT_EQ(offer.value()->version, "v0.7");
  EXPECT_EQ(offer.value()->url, "https://downloads.kaldora.example/setup.exe");
  EXPECT_EQ(offer.value()->notes, "Faster guide");

  auto requests = feed_.requests_to("/updates/version.json");
  ASSERT_EQ(requests.size(), 1u);
  // The feed request carries t, the current Unix second, and the test brackets it between two
  // clock reads.
  ASSERT_TRUE(requests[0].query.count("t"));
  int64_t stamp = std::stoll(requests[0].query["t"]);
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, now_seconds());
}

TEST_F(UpdateFeedTest, FeedsWithoutAUsableOfferGiveNothing) {
  // Each of these means no offer rather than an error: the same version, an empty, non-string or
  // missing url, a non-object or absent windows entry, array or string roots, or a numeric
  // version.
  const char* feeds[] = {
      R"({"windows":{"version":"0.6.0","url":"https://x/setup.exe"}})",
      R"({"windows":{"version":"0.7","url":""}})",
      R"({"windows":{"version":"0.7","url":42}})",
      R"({"windows":{"version":"0.7"}})",
      R"({"windows":"0.7"})",
      R"({"linux":{"version":"9.0","url":"https://x/setup"}})",
      R"([{"windows":{"version":"0.7","url":"https://x/setup.exe"}}])",
      R"("0.7")",
      R"({"windows":{"version":7,"url":"https://x/setup.exe"}})",
  };
  for (const char* document : feeds) {
    feed_.set_feed_json(document);
    auto offer = check_for_update(feed_.feed_url());
    ASSERT_TRUE(offer.ok()) << document << ": " << offer.error();
    EXPECT_FALSE(offer.value()) << document;
  }
  // A non-string notes field becomes "" without losing the offer.
  feed_.set_feed_json(R"({"windows":{"version":"1.0","url":"https://x/setup.exe","notes":5}})");
  auto no_notes = check_for_update(feed_.feed_url());
  ASSERT_TRUE(no_notes.ok() && no_notes.value());
  EXPECT_EQ(no_notes.value()->notes, "");
}

TEST_F(UpdateFeedTest, FeedFailuresKeepTheirTexts) {
  // A bad status, unreadable JSON and plain http each map to their own user-facing text.
  feed_.set_reply("GET", "/updates/version.json", fake::Reply{500, "{}"});
  auto status = check_for_update(feed_.feed_url());
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "The provider's server had a problem (HTTP 500). Try again later.");

  feed_.set_reply("GET", "/updates/version.json", fake::Reply{200, "{\"windows\":"});
  auto unreadable = check_for_update(feed_.feed_url());
  ASSERT_FALSE(unreadable.ok());
  EXPECT_EQ(unreadable.error(), "The server sent a response the app couldn't read. Check the server address.");

  auto insecure = check_for_update("http://www.kaldora.example/updates/version.json");
  ASSERT_FALSE(insecure.ok());
  EXPECT_EQ(insecure.error(),
            "Couldn't reach the server. Check the address and your internet connection. (an https address is "
            "required)");
}

TEST_F(UpdateFeedTest, InstallerIsDownloadedWithProgressAndKeptPrivately) {
  std::string body = mz_body(1048576);
  feed_.set_file("/download/setup.exe", body);
  // Passed to the download, which sets downloaded and total; both end equal to the body size.
  auto progress = std::make_shared<DownloadProgress>();
  UpdateInfo info{"0.7.0", feed_.url("/download/setup.exe"), ""};
  Result<std::string> path = download_installer(info, progress, kAcceptAll);
  ASSERT_TRUE(path.ok()) << path.error();
  // The file name comes from the version in UpdateInfo, not from the URL's setup.exe.
  EXPECT_EQ(fs::path(path.value()).filename(), "KALDORA-VIEW-Setup-0.7.0.exe");
  EXPECT_EQ(fs::path(path.value()).parent_path().parent_path(), home_.path() / "tmp");
  EXPECT_EQ(fs::file_size(path.value()), body.size());
  EXPECT_EQ(progress->downloaded.load(), body.size());
  EXPECT_EQ(progress->total.load(), body.size());
}

TEST_F(UpdateFeedTest, DownloadsThatAreNoInstallerAreRefused) {
  std::string short_body = mz_body(1048575);
  std::string unmarked = mz_body(1048576);
  unmarked[0] = 'P';
  TestSigner nobody(home_.path() / "signer");
  std::string signed_by_nobody = nobody.sign(fake_installer_bytes(1048576 + 4096));
  feed_.set_file("/short.exe", short_body);
  feed_.set_file("/unmarked.exe", unmarked);
  feed_.set_file("/nobody.exe", signed_by_nobody);

  // With every signature accepted, only the size and mark checks can refuse these two.
  for (const char* name : {"/short.exe", "/unmarked.exe"}) {
    auto path = download_installer(UpdateInfo{"0.7.0", feed_.url(name), ""}, std::make_shared<DownloadProgress>(),
                                   kAcceptAll);
    ASSERT_FALSE(path.ok()) << name;
    EXPECT_EQ(path.error(), kNotAnInstaller);
  }
  // The real check against the system's trusted certificates.
  auto untrusted = download_installer(UpdateInfo{"0.7.0", feed_.url("/nobody.exe"), ""},
                                      std::make_shared<DownloadProgress>());
  ASSERT_FALSE(untrusted.ok());
  EXPECT_EQ(untrusted.error(), kNotAnInstaller);
  // After three refusals, tmp must hold no file or folder.
  EXPECT_TRUE(fs::is_empty(home_.path() / "tmp")) << "nothing refused is left behind";
}

TEST_F(UpdateFeedTest, InstallerOnlyOverHttpsOrFromThisComputer) {
  // progress is shared by both attempts below, so a downloaded count of 0 at the end covers them
  // both.
  auto progress = std::make_shared<DownloadProgress>();
  auto plain = download_installer(UpdateInfo{"0.7.0", "http://downloads.kaldora.example/setup.exe", ""}, progress,
                                  kAcceptAll);
  ASSERT_FALSE(plain.ok());
  EXPECT_EQ(plain.error(),
            "Couldn't reach the server. Check the address and your internet connection. (an https address is "
            "required)");

  fake::FakeServices elsewhere;
  elsewhere.set_file("/setup.exe", mz_body(1048576));
  feed_.set_reply("GET", "/download/setup.exe",
                  fake::Reply{302, "", "text/plain", "http://0.0.0.0:" + std::to_string(elsewhere.port()) + "/setup.exe"});
  auto redirected = download_installer(UpdateInfo{"0.7.0", feed_.url("/download/setup.exe"), ""}, progress, kAcceptAll);
  ASSERT_FALSE(redirected.ok());
  EXPECT_TRUE(elsewhere.requests().empty());
  EXPECT_EQ(progress->downloaded.load(), 0u);
}
