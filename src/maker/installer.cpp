/*
 * Turns a downloaded body into an installer file on disk, then starts it. save_installer first
 * checks the size and leading bytes. It then makes a fresh 0700 folder under the temporary root,
 * writes the body there with an exclusive create, and runs the given signature check on the
 * written file. Any failure after the folder exists removes the folder again. The file name comes
 * from the version through safe_version_text, and run_installer starts the saved path without
 * waiting for it.
 */
#include "maker/installer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/process.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNamePrefix = "KALDORA-VIEW-Setup-";
constexpr std::string_view kNameSuffix = ".exe";
// The version's share of the name is 255 minus the 19-byte prefix and the 4-byte suffix, which is
// 232 bytes.
constexpr size_t kLongestFileName = 255;
constexpr std::chrono::seconds kVerifyTimeLimit{120};

// Matches C0 control bytes, DEL and the nine punctuation characters in the list; bytes of 0x80 and
// above never match here.
bool forbidden_in_file_name(unsigned char c) {
  return c < 0x20 || c == 0x7F || std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

// The length of the UTF-8 sequence starting with `lead` (1 for stray bytes, kept as they are).
size_t sequence_length(unsigned char lead) {
  // Continuation bytes (0x80 to 0xBF) fall through to 1, so a stray one is copied as a single
  // byte. Example: 0xC3 gives 2, as for the two bytes C3 A9.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::string safe_version_text(std::string_view version, size_t budget) {
  std::string out;
  size_t i = 0;
  while (i < version.size()) {
    auto lead = static_cast<unsigned char>(version[i]);
    // Clamps a sequence cut off by the end of the text. A lead byte 0xE2 with one byte left gives
    // a length of 1, and that byte is kept, since it is not in the forbidden set.
    size_t length = std::min(sequence_length(lead), version.size() - i);
    std::string piece(version.substr(i, length));
    // Only single bytes are checked against the forbidden set; longer sequences pass unchanged
    // apart from the C1 case below.
    if (length == 1 && forbidden_in_file_name(lead)) piece = "_";
    // C1 control characters (U+0080 to U+009F) are control characters too.
    if (length == 2 && lead == 0xC2 && static_cast<unsigned char>(version[i + 1]) < 0xA0) piece = "_";
    // Stops at the first piece that doesn't fit, so the result is at most `budget` bytes and
    // later, shorter pieces are not added either.
    if (out.size() + piece.size() > budget) break;  // never split a character
    out += piece;
    i += length;
  }
  return out;
}

fs::path temporary_root() {
  const char* tmpdir = std::getenv("TMPDIR");
  // A relative or empty TMPDIR would depend on the current folder, so only an absolute one is
  // used.
  if (tmpdir && *tmpdir && fs::path(tmpdir).is_absolute()) return tmpdir;
  return "/tmp";
}

std::string save_failure(int error) { return "Couldn't save the update (" + std::string(std::strerror(error)) + ")."; }

// Writes all of `body` to a new file; 0 or the errno of the failure.
int write_new_file(const fs::path& path, std::string_view body) {
  // O_EXCL fails when the name already exists, and O_NOFOLLOW refuses a symbolic link in its
  // place. Mode 0700 lets the owner run the file.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
  if (fd < 0) return errno;
  size_t written = 0;
  int error = 0;
  // write may write less than asked, so the loop goes on from `written`; an interrupted call is
  // retried.
  while (written < body.size()) {
    ssize_t n = write(fd, body.data() + written, body.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    written += static_cast<size_t>(n);
  }
  // close always runs, so the descriptor is never left open; its error is reported only when
  // nothing failed before it.
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}

void remove_quietly(const fs::path& folder) {
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace

bool looks_like_installer(std::string_view body) {
  return body.size() >= kSmallestInstaller && body.starts_with("MZ");
}

std::string installer_file_name(std::string_view version) {
  // With the 232-byte budget the whole name is at most 255 bytes.
  size_t budget = kLongestFileName - kNamePrefix.size() - kNameSuffix.size();
  return std::string(kNamePrefix) + safe_version_text(version, budget) + std::string(kNameSuffix);
}

bool verify_installer_signature(const fs::path& file, const fs::path& trusted) {
  Result<int> status = run_program("osslsigncode", {"verify", "-CAfile", trusted.string(), "-in", file.string()},
                                   kVerifyTimeLimit);
  // A run that could not start or did not finish in time is not ok, and any nonzero exit status
  // also counts as a failed check.
  return status.ok() && status.value() == 0;
}

SignatureCheck system_signature_check() {
  // The lambda passes one argument, so the certificate path is the parameter's default.
  return [](const fs::path& file) { return verify_installer_signature(file); };
}

Result<std::string> save_installer(std::string_view body, std::string_view version, const SignatureCheck& check) {
  if (!looks_like_installer(body)) return error_text(std::string(kNotAnInstaller));
  // A folder of our own: nobody else can plant or swap a file between the check and the start.
  std::string pattern = (temporary_root() / "kaldora-update-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return error_text(save_failure(errno));
  fs::path folder = pattern;
  fs::path file = folder / installer_file_name(version);
  // From here on every failure removes the whole folder, partly written file included.
  if (int error = write_new_file(file, body)) {
    remove_quietly(folder);
    return error_text(save_failure(error));
  }
  // An empty check is treated as a failed one, so no file is ever returned unchecked.
  if (!check || !check(file)) {
    remove_quietly(folder);
    return error_text(std::string(kNotAnInstaller));
  }
  return file.string();
}

std::optional<ErrorText> run_installer(const std::string& path) {
  // A name without a slash gets "./" so that it is passed on as a path to a file, not as a bare
  // program name.
  std::string program = path.find('/') == std::string::npos ? "./" + path : path;
  Result<pid_t> started = start_program(program, {"/SILENT", "/SP-", "/NOCANCEL", "/CLOSEAPPLICATIONS"});
  if (!started) return error_text("Couldn't start the installer (" + started.error() + ").");
  return std::nullopt;
}
