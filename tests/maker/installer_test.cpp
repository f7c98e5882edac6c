/*
 * Exercises the steps that turn downloaded bytes into a started update. looks_like_installer gates
 * on size and the "MZ" mark, and installer_file_name turns a version into a bounded file name.
 * save_installer writes into a new private folder and hands that written file to a SignatureCheck.
 * verify_installer_signature checks a signed file against the system store or a given certificate,
 * and run_installer starts a file with silent switches. The tests expect saved files under
 * TempHome's "tmp" folder, and expect that folder to be empty again after any refusal.
 */
#include "maker/installer.hpp"

#include <gtest/gtest.h>
#include <simdjson.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "support/signed_installer.hpp"
#include "support/stub_program.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace fs = std::filesystem;

namespace {

// Size bytes of 'x' with "MZ" at the front; for size 0 or 1 there is no room, so the result
// carries no mark.
std::string mz_body(size_t size) {
  std::string body(size, 'x');
  if (size >= 2) body[0] = 'M', body[1] = 'Z';
  return body;
}

// Permission bits of the path itself, since lstat does not follow a symlink, masked to 07777; if
// lstat fails, the zeroed struct makes this 0.
mode_t mode_of(const fs::path& path) {
  struct stat info {};
  lstat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// Passes every file, so tests using it reach only the size and mark checks.
const SignatureCheck kAcceptAll = [](const fs::path&) { return true; };

}  // namespace

// 1048576 is 1 MiB: one byte below fails, while exactly 1 MiB and one byte above pass; the swapped
// "ZM" and empty input fail.
TEST(LooksLikeInstaller, NeedsOneMebibyteAndTheMark) {
  EXPECT_TRUE(looks_like_installer(mz_body(1048576)));
  EXPECT_TRUE(looks_like_installer(mz_body(1048577)));
  EXPECT_FALSE(looks_like_installer(mz_body(1048575)));
  std::string wrong_mark = mz_body(1048576);
  wrong_mark[0] = 'Z', wrong_mark[1] = 'M';
  EXPECT_FALSE(looks_like_installer(wrong_mark));
  EXPECT_FALSE(looks_like_installer(""));
}

TEST(InstallerFileName, KeepsTheNameInsideItsFolder) {
  EXPECT_EQ(installer_file_name("0.7.0"), "KALDORA-VIEW-Setup-0.7.0.exe");
  EXPECT_EQ(installer_file_name("v1.0"), "KALDORA-VIEW-Setup-v1.0.exe");
  // Both path separators and each of : * ? " < > | become one '_' while dots stay, so "../..\"
  // gives ".._.._" and the name stays inside its folder.
  EXPECT_EQ(installer_file_name("../..\\x:y*?\"<>|z"), "KALDORA-VIEW-Setup-.._.._x_y______z.exe");
  // Control bytes \n, \t, DEL and the two-byte U+0085 each become a single '_', so "3", DEL,
  // U+0085, "4" gives "3__4".
  EXPECT_EQ(installer_file_name(std::string("1\n2\t3\x7f") + "\xC2\x85" + "4"), "KALDORA-VIEW-Setup-1_2_3__4.exe");
  EXPECT_EQ(installer_file_name("1.0 é ✓"), "KALDORA-VIEW-Setup-1.0 é ✓.exe");
  // An embedded NUL, which would end a C path, is replaced too.
  EXPECT_EQ(installer_file_name(std::string("a\0b", 3)), "KALDORA-VIEW-Setup-a_b.exe");

  std::string long_version;
  // 300 two-byte "é" make 600 bytes; the name is cut to 254 or 255 bytes at a character boundary,
  // keeping the prefix, the ".exe" suffix and valid UTF-8.
  for (int i = 0; i < 300; ++i) long_version += "é";
  std::string name = installer_file_name(long_version);
  EXPECT_LE(name.size(), 255u);
  EXPECT_GE(name.size(), 254u);
  EXPECT_TRUE(name.starts_with("KALDORA-VIEW-Setup-é"));
  EXPECT_TRUE(name.ends_with("é.exe"));
  EXPECT_TRUE(simdjson::validate_utf8(name.data(), name.size()));
}

TEST(SaveInstaller, WritesIntoAFreshPrivateFolderAndChecksThoseBytes) {
  TempHome home;
  fs::path tmp = home.path() / "tmp";
  // Something planted at the predictable place in the shared folder must be left alone.
  fs::path planted = tmp / "KALDORA-VIEW-Setup-0.7.0.exe";
  // The link points at a file that does not exist; a save that followed it would create "victim",
  // which is checked below.
  fs::create_symlink(home.path() / "victim", planted);

  std::string body = mz_body(1048576);
  fs::path checked;
  std::string checked_bytes;
  // Reads the file during the check, so the test can prove the check saw the very bytes that end
  // up saved.
  SignatureCheck recording = [&](const fs::path& file) {
    checked = file;
    checked_bytes = read_file(file);
    return true;
  };
  Result<std::string> saved = save_installer(body, "0.7.0", recording);
  ASSERT_TRUE(saved.ok()) << saved.error();
  fs::path path = saved.value();
  EXPECT_EQ(path.filename(), "KALDORA-VIEW-Setup-0.7.0.exe");
  // The file sits one folder below tmp, not in tmp itself, and that folder is owner-only (0700).
  EXPECT_EQ(path.parent_path().parent_path(), tmp);
  EXPECT_NE(path.parent_path(), tmp);
  EXPECT_EQ(mode_of(path.parent_path()), 0700u);
  EXPECT_EQ(checked, path);
  EXPECT_TRUE(checked_bytes == body);
  EXPECT_TRUE(read_file(path) == body);
  EXPECT_FALSE(fs::exists(home.path() / "victim"));
  EXPECT_TRUE(fs::is_symlink(planted));

  // A second save of the same version must not reuse the first folder.
  Result<std::string> again = save_installer(body, "0.7.0", kAcceptAll);
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_NE(fs::path(again.value()).parent_path(), path.parent_path()) << "folder names must not repeat";
}

TEST(SaveInstaller, RefusesBadBodiesAndFailedSignaturesAndLeavesNothing) {
  TempHome home;
  fs::path tmp = home.path() / "tmp";
  bool check_ran = false;
  SignatureCheck never = [&](const fs::path&) {
    check_ran = true;
    return false;
  };
  // Too short, unmarked and empty bodies all end in kNotAnInstaller, even with a check that
  // accepts everything.
  for (const std::string& body : {mz_body(1048575), std::string(1048576, 'x'), std::string()}) {
    Result<std::string> saved = save_installer(body, "0.7.0", kAcceptAll);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), kNotAnInstaller);
  }
  // Size and mark pass here, so the check does run, and its refusal gives the same text.
  Result<std::string> unsigned_body = save_installer(mz_body(1048576), "0.7.0", never);
  ASSERT_FALSE(unsigned_body.ok());
  EXPECT_EQ(unsigned_body.error(), kNotAnInstaller);
  EXPECT_TRUE(check_ran);
  // An empty SignatureCheck cannot be called, and the save fails instead.
  Result<std::string> no_check = save_installer(mz_body(1048576), "0.7.0", SignatureCheck());
  EXPECT_FALSE(no_check.ok());
  // Every refused save, including its private folder, is cleaned out of tmp.
  EXPECT_TRUE(fs::is_empty(tmp)) << "rejected downloads are removed";
}

TEST(SaveInstaller, UnwritableTemporaryFolderIsASaveFailure) {
  TempHome home;
  // TMPDIR is set to a folder that does not exist, so the save cannot write there and the system
  // error text appears in parentheses.
  ScopedEnv tmpdir("TMPDIR", (home.path() / "no/such/folder").string());
  Result<std::string> saved = save_installer(mz_body(1048576), "0.7.0", kAcceptAll);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "Couldn't save the update (No such file or directory).");
}

class SignatureTest : public ::testing::Test {
 protected:
  TempHome home_;
  TestSigner signer_{home_.path() / "signer"};
  // Writes bytes as binary into the test home and returns the path; the temporary stream is
  // closed, and so flushed, at the end of the statement.
  fs::path write(const std::string& name, const std::string& bytes) {
    fs::path path = home_.path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

TEST_F(SignatureTest, OnlyACleanVerificationPasses) {
  // A 1 MiB + 4096 byte fake is signed; the tampered copy flips the lowest bit of byte 2000 after
  // signing.
  std::string plain = fake_installer_bytes(1048576 + 4096);
  std::string signed_bytes = signer_.sign(plain);
  fs::path unsigned_file = write("unsigned.exe", plain);
  fs::path signed_file = write("signed.exe", signed_bytes);
  std::string tampered = signed_bytes;
  tampered[2000] ^= 1;
  fs::path tampered_file = write("tampered.exe", tampered);

  // Without a certificate argument, the check uses the system store, which does not trust this
  // test signer.
  EXPECT_FALSE(verify_installer_signature(unsigned_file));
  EXPECT_FALSE(verify_installer_signature(signed_file)) << "a signer nobody trusts";
  EXPECT_TRUE(verify_installer_signature(signed_file, signer_.certificate()));
  EXPECT_FALSE(verify_installer_signature(tampered_file, signer_.certificate()));
  EXPECT_FALSE(verify_installer_signature(home_.path() / "absent.exe", signer_.certificate()));
  {
    // PATH is set to an empty folder so the verifying tool cannot be found; that counts as a
    // refusal, not a pass.
    ScopedEnv no_tool("PATH", (home_.path() / "empty").string());
    EXPECT_FALSE(verify_installer_signature(signed_file, signer_.certificate())) << "a missing tool fails closed";
  }
}

TEST_F(SignatureTest, SavedSelfSignedDownloadIsRejectedByTheSystemStore) {
  std::string signed_bytes = signer_.sign(fake_installer_bytes(1048576 + 4096));
  // The same signed bytes pass or fail depending on the store: the system store refuses the test
  // signer, and the test certificate accepts it.
  SignatureCheck system_store = [](const fs::path& file) { return verify_installer_signature(file); };
  Result<std::string> saved = save_installer(signed_bytes, "0.7.0", system_store);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), kNotAnInstaller);

  SignatureCheck test_store = [&](const fs::path& file) {
    return verify_installer_signature(file, signer_.certificate());
  };
  Result<std::string> trusted = save_installer(signed_bytes, "0.7.0", test_store);
  ASSERT_TRUE(trusted.ok()) << trusted.error();
  // A verified Windows installer cannot start here; that is reported, not hidden.
  std::optional<ErrorText> started = run_installer(trusted.value());
  ASSERT_TRUE(started);
  EXPECT_EQ(started->text, "Couldn't start the installer (Exec format error).");
}

TEST(RunInstaller, PassesTheSilentSwitchesInOrder) {
  TempHome home;
  fs::path installer = home.path() / "setup";
  write_recording_stub(installer);
  // An empty optional means the program started; the stub records its arguments, and the test
  // waits for that record instead of reading it at once.
  EXPECT_FALSE(run_installer(installer.string()));
  auto runs = wait_for_runs(installer, 1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], (std::vector<std::string>{"/SILENT", "/SP-", "/NOCANCEL", "/CLOSEAPPLICATIONS"}));

  // A missing file gives an error carrying the system's text rather than an empty result.
  std::optional<ErrorText> missing = run_installer((home.path() / "gone.exe").string());
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->text, "Couldn't start the installer (No such file or directory).");
}
