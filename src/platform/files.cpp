#include "platform/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

}  // namespace

Result<std::string> read_whole_file(const std::filesystem::path& path) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return system_error("Could not open", path, errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return system_error("Could not read", path, errno);
  if (!S_ISREG(info.st_mode)) return system_error("Could not read", path, EISDIR);
  std::string bytes;
  bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return system_error("Could not read", path, errno);
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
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

std::filesystem::path temporary_path_for(const std::filesystem::path& target) {
  std::filesystem::path temporary = target;
  return temporary.replace_extension("tmp");
}

Result<Done> write_atomic(const std::filesystem::path& target, std::string_view bytes, Durability durability) {
  if (target.has_parent_path()) {
    auto made = create_private_folders(target.parent_path());
    if (!made) return made;
  }
  std::filesystem::path temporary = temporary_path_for(target);
  FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (file.get() < 0) return system_error("Could not write", temporary, errno);
  // A temporary file left by an older write may carry another mode.
  if (::fchmod(file.get(), 0600) != 0) return system_error("Could not write", temporary, errno);
  if (!write_all(file.get(), bytes)) return system_error("Could not write", temporary, errno ? errno : EIO);
  if (durability == Durability::Synced && ::fsync(file.get()) != 0)
    return system_error("Could not write", temporary, errno);
  if (file.close_checked() != 0) return system_error("Could not write", temporary, errno);
  if (std::rename(temporary.c_str(), target.c_str()) != 0) return system_error("Could not replace", target, errno);
  return Done{};
}
