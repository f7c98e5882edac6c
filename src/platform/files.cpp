#include "platform/files.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/huge_pages.hpp"

namespace {

ErrorText system_error(const std::string& action, const std::filesystem::path& path, int error) {
  return error_text(action + " " + path.string() + ": " + std::strerror(error));
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Hands the descriptor over, no longer closing it.
  int release() { return std::exchange(fd_, -1); }
  // Closes now and reports the close's error (a late write error can surface here).
  int close_checked() {
    int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

bool write_all(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

// Why a file of this kind is not read; the texts of the kinds without a system error of their own are
// written like the system's "Is a directory".
std::string not_a_file_reason(mode_t mode) {
  if (S_ISDIR(mode)) return std::strerror(EISDIR);
  if (S_ISFIFO(mode)) return "Is a named pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "Is a device, not a file";
  if (S_ISSOCK(mode)) return "Is a socket, not a file";
  return "Not a regular file";
}

}  // namespace

Result<int> open_regular_file(const std::filesystem::path& path) {
  // Looked at before the open, so that a device is never opened (opening one may act on it) ...
  struct stat seen {};
  if (::stat(path.c_str(), &seen) != 0) return Result<int>::failure(std::strerror(errno));
  if (!S_ISREG(seen.st_mode)) return Result<int>::failure(not_a_file_reason(seen.st_mode));
  // ... and opened without waiting, so that a pipe put in its place meanwhile cannot hold the open until
  // a writer comes; what was opened is looked at again.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) return Result<int>::failure(std::strerror(errno));
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return Result<int>::failure(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return Result<int>::failure(not_a_file_reason(info.st_mode));
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags != -1) (void)::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);  // reads of a file wait anyway
  return file.release();
}

Result<Done> check_regular_file(const std::filesystem::path& path) {
  Result<int> opened = open_regular_file(path);
  if (!opened) return error_text(opened.error());
  ::close(opened.value());
  return Done{};
}

Result<std::string> read_whole_file(const std::filesystem::path& path, size_t spare_capacity) {
  Result<int> opened = open_regular_file(path);
  if (!opened) return error_text("Could not open " + path.string() + ": " + opened.error());
  FileDescriptor file(opened.value());
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return system_error("Could not read", path, errno);
  // Read straight into the text, sized by the file's announced size (and a byte to see the end) and
  // grown while more arrives.
  constexpr size_t kPiece = 1 << 16;
  const auto announced = static_cast<size_t>(info.st_size);
  std::string bytes;
  bytes.reserve(announced + 1 + spare_capacity);
  advise_huge_pages(bytes.data(), bytes.capacity());
  bytes.resize(announced + 1);
  size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(filled + kPiece);
    ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return system_error("Could not read", path, errno);
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  bytes.resize(filled);
  if (bytes.capacity() - bytes.size() < spare_capacity) bytes.reserve(bytes.size() + spare_capacity);
  return bytes;
}

Result<std::string> read_small_file(const std::filesystem::path& path, size_t longest) {
  Result<int> opened = open_regular_file(path);
  if (!opened) return error_text("Could not open " + path.string() + ": " + opened.error());
  FileDescriptor file(opened.value());
  auto too_large = [&] {
    return error_text("Could not read " + path.string() + ": Larger than " + std::to_string(longest) + " bytes");
  };
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return system_error("Could not read", path, errno);
  if (static_cast<uint64_t>(info.st_size) > longest) return too_large();
  // A byte more than the bound is asked for, so that a file grown since the size was taken shows.
  std::string bytes(longest + 1, '\0');
  size_t filled = 0;
  while (filled < bytes.size()) {
    ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return system_error("Could not read", path, errno);
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  if (filled > longest) return too_large();
  bytes.resize(filled);
  return bytes;
}

Result<Done> create_private_folders(const std::filesystem::path& folder) {
  if (folder.empty()) return Done{};
  std::filesystem::path built;
  for (const auto& part : folder) {
    built /= part;
    if (::mkdir(built.c_str(), 0700) == 0 || errno == EEXIST) continue;
    return system_error("Could not create", built, errno);
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return system_error("Could not create", folder, errno);
  if (!S_ISDIR(info.st_mode)) return system_error("Could not create", folder, ENOTDIR);
  return Done{};
}

void make_owned_folder_private(const std::filesystem::path& folder) {
  // Opened without following a link, so that the mode change lands on the folder that was checked.
  FileDescriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (opened.get() < 0) return;
  struct stat info {};
  if (::fstat(opened.get(), &info) != 0 || info.st_uid != ::geteuid()) return;
  if ((info.st_mode & 07777) != 0700) (void)::fchmod(opened.get(), 0700);
}

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";  // then six random letters and digits
constexpr size_t kRandomLetters = 6;

// A new file beside `target` with a name nobody else holds (mode 0600, never through a link), open for
// writing; removed again unless `keep` is called. It stays locked while it exists here, so that a start
// of another instance tells it from one a crash left behind.
class SiblingTemporary {
 public:
  explicit SiblingTemporary(const std::filesystem::path& target)
      : name_(target.string() + std::string(kTemporaryMark) + "XXXXXX"),
        file_(::mkostemp(name_.data(), O_CLOEXEC | O_NOFOLLOW)),
        lock_(file_.get() < 0 ? -1 : ::fcntl(file_.get(), F_DUPFD_CLOEXEC, 0)) {
    if (file_.get() < 0) name_.clear();
    if (lock_.get() >= 0) (void)::flock(lock_.get(), LOCK_EX | LOCK_NB);
  }
  ~SiblingTemporary() {
    if (!name_.empty()) ::unlink(name_.c_str());
  }
  SiblingTemporary(const SiblingTemporary&) = delete;
  SiblingTemporary& operator=(const SiblingTemporary&) = delete;

  bool made() const { return !name_.empty(); }
  const std::string& name() const { return name_; }
  // Writes every byte, syncs them when asked and closes; false with errno set on failure.
  bool fill(std::string_view bytes, Durability durability) { return append(bytes) && finish(durability); }
  // Writes every byte behind what is there; false with errno set on failure.
  bool append(std::string_view bytes) {
    if (write_all(file_.get(), bytes)) return true;
    if (errno == 0) errno = EIO;
    return false;
  }
  // Syncs when asked and closes; false with errno set on failure.
  bool finish(Durability durability) {
    if (durability == Durability::Synced && ::fsync(file_.get()) != 0) return false;
    return file_.close_checked() == 0;
  }
  void keep() { name_.clear(); }  // renamed into place: nothing to remove

 private:
  std::string name_;
  FileDescriptor file_;
  FileDescriptor lock_;  // holds the lock after the file itself is closed, until the name is gone
};

bool is_random_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A name the safe replace makes: "{target}.tmp-" and six random letters and digits.
bool is_temporary_name(std::string_view name) {
  if (name.size() <= kTemporaryMark.size() + kRandomLetters) return false;
  const std::string_view random = name.substr(name.size() - kRandomLetters);
  return name.substr(name.size() - kRandomLetters - kTemporaryMark.size(), kTemporaryMark.size()) == kTemporaryMark &&
         std::all_of(random.begin(), random.end(), is_random_letter);
}

// A regular file of this user (never followed through a link) that no running writer holds locked.
bool is_abandoned_temporary(const std::filesystem::path& file) {
  struct stat seen {};
  if (::lstat(file.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode) || seen.st_uid != ::geteuid()) return false;
  FileDescriptor opened(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (opened.get() < 0 || ::fstat(opened.get(), &info) != 0) return false;
  if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) return false;
  return ::flock(opened.get(), LOCK_EX | LOCK_NB) == 0;
}

// The folder holding `target`, synced so that a rename or link into it survives a crash.
void sync_folder_of(const std::filesystem::path& target) {
  std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  FileDescriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (opened.get() >= 0) (void)::fsync(opened.get());
}

Result<Done> make_parent_folders(const std::filesystem::path& target) {
  if (!target.has_parent_path()) return Done{};
  return create_private_folders(target.parent_path());
}

}  // namespace

Result<Done> write_atomic(const std::filesystem::path& target, std::string_view bytes, Durability durability) {
  if (auto made = make_parent_folders(target); !made) return made;
  SiblingTemporary temporary(target);
  if (!temporary.made()) return system_error("Could not write", target.string() + ".tmp", errno);
  errno = 0;
  if (!temporary.fill(bytes, durability)) return system_error("Could not write", temporary.name(), errno);
  if (std::rename(temporary.name().c_str(), target.c_str()) != 0) return system_error("Could not replace", target, errno);
  temporary.keep();
  if (durability == Durability::Synced) sync_folder_of(target);
  return Done{};
}

Result<Done> write_atomic_pieces(const std::filesystem::path& target,
                                 const std::function<Result<Done>(const PieceWriter&)>& write_pieces,
                                 Durability durability) {
  if (auto made = make_parent_folders(target); !made) return made;
  SiblingTemporary temporary(target);
  if (!temporary.made()) return system_error("Could not write", target.string() + ".tmp", errno);
  int write_error = 0;
  const PieceWriter write = [&](std::string_view piece) {
    errno = 0;
    if (write_error == 0 && temporary.append(piece)) return true;
    if (write_error == 0) write_error = errno;
    return false;
  };
  Result<Done> written = write_pieces(write);
  if (write_error != 0) return system_error("Could not write", temporary.name(), write_error);
  if (!written) return written;
  errno = 0;
  if (!temporary.finish(durability)) return system_error("Could not write", temporary.name(), errno ? errno : EIO);
  if (std::rename(temporary.name().c_str(), target.c_str()) != 0) return system_error("Could not replace", target, errno);
  temporary.keep();
  if (durability == Durability::Synced) sync_folder_of(target);
  return Done{};
}

Result<bool> create_file_once(const std::filesystem::path& target, std::string_view bytes) {
  if (auto made = make_parent_folders(target); !made) return error_text(made.error());
  SiblingTemporary temporary(target);
  if (!temporary.made()) return system_error("Could not write", target.string() + ".tmp", errno);
  errno = 0;
  if (!temporary.fill(bytes, Durability::Synced)) return system_error("Could not write", temporary.name(), errno);
  // link() never replaces a file: whoever links first wins, and a reader sees no file or the whole one.
  if (::link(temporary.name().c_str(), target.c_str()) != 0) {
    if (errno == EEXIST) return false;
    return system_error("Could not create", target, errno);
  }
  sync_folder_of(target);
  return true;  // the temporary name is removed by its destructor; the linked name stays
}

void remove_abandoned_temporaries(const std::filesystem::path& folder, const TargetNames& is_own_target) {
  // An empty folder (a data folder set to the empty text) is the current one, where relative names go.
  const std::filesystem::path place = folder.empty() ? std::filesystem::path(".") : folder;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(place, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::filesystem::path& file = entry->path();
    const std::string name = file.filename().string();
    if (!is_temporary_name(name)) continue;
    const size_t target_size = name.size() - kTemporaryMark.size() - kRandomLetters;
    if (is_own_target(std::string_view(name).substr(0, target_size)) && is_abandoned_temporary(file))
      ::unlink(file.c_str());
  }
}

void remove_abandoned_temporaries_of(const std::filesystem::path& target) {
  remove_abandoned_temporaries(target.parent_path(),
                               [name = target.filename().string()](std::string_view target_name) {
                                 return target_name == name;
                               });
}

bool exists_or_is_link(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::not_found;
}
