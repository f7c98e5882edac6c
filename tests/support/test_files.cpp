#include "support/test_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> temporary_files_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    const size_t mark = name.rfind(".tmp-");
    if (mark != std::string::npos && name.size() - mark == 11) names.push_back(name);
  }
  return names;
}

bool wait_for_temporary_file(const std::filesystem::path& folder, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (temporary_files_in(folder).empty()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool open_beside_a_pipe(const std::filesystem::path& path, const std::function<void()>& open_it) {
  struct stat info {};
  const bool pipe = ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
  std::atomic<bool> done{false};
  bool writer_came = false;
  std::thread opener([&] {
    open_it();
    done = true;
  });
  const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done) {
    if (pipe && std::chrono::steady_clock::now() > patience) {
      const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);  // fails while no reader waits
      if (writer >= 0) {
        writer_came = true;
        ::close(writer);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  opener.join();
  return writer_came;
}
