#include "platform/process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace {

// Owns the spawn attributes and file actions for one start.
class SpawnSetup {
 public:
  SpawnSetup() {
    attr_ok_ = posix_spawnattr_init(&attr_) == 0;
    actions_ok_ = posix_spawn_file_actions_init(&actions_) == 0;
  }
  ~SpawnSetup() {
    if (attr_ok_) posix_spawnattr_destroy(&attr_);
    if (actions_ok_) posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // A new session (so the child outlives us and our terminal's signals), and every descriptor above
  // the standard three closed in the child: it must not hold our sockets and files open. The child
  // starts with ordinary signals: none blocked, and a broken pipe ending it as usual although we ignore it.
  int prepare() {
    if (!attr_ok_ || !actions_ok_) return ENOMEM;
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    if (int error = posix_spawnattr_setsigmask(&attr_, &none)) return error;
    if (int error = posix_spawnattr_setsigdefault(&attr_, &defaults)) return error;
    const short flags = POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (int error = posix_spawnattr_setflags(&attr_, flags)) return error;
    return posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
  }
  // The child's standard output and error go nowhere: it is a tool whose answer is its exit status.
  int discard_output() {
    if (int error = posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0)) return error;
    return posix_spawn_file_actions_adddup2(&actions_, 1, 2);
  }
  const posix_spawnattr_t* attr() const { return &attr_; }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }

 private:
  posix_spawnattr_t attr_{};
  posix_spawn_file_actions_t actions_{};
  bool attr_ok_ = false;
  bool actions_ok_ = false;
};

std::vector<char*> argv_of(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

enum class WaitOutcome { Ended, TimedOut, Lost };

// Waits for `child` until `deadline`; `status` is meaningful only when it ended.
WaitOutcome wait_until(pid_t child, std::chrono::steady_clock::time_point deadline, int& status) {
  while (true) {
    pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return WaitOutcome::Ended;
    if (done < 0 && errno != EINTR) return WaitOutcome::Lost;
    if (std::chrono::steady_clock::now() >= deadline) return WaitOutcome::TimedOut;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void reap_in_background(pid_t child) {
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

Result<pid_t> start_program(const std::string& program, const std::vector<std::string>& args) {
  if (program.empty()) return Result<pid_t>::failure(std::strerror(ENOENT));
  std::vector<char*> argv = argv_of(program, args);
  SpawnSetup setup;
  if (int error = setup.prepare()) return Result<pid_t>::failure(std::strerror(error));
  pid_t child = 0;
  int error = posix_spawnp(&child, program.c_str(), setup.actions(), setup.attr(), argv.data(), environ);
  if (error != 0) return Result<pid_t>::failure(std::strerror(error));
  try {
    reap_in_background(child);
  } catch (...) {
    // No thread to spare: the child stays a zombie until we exit, which beats blocking the caller.
  }
  return child;
}

Result<int> run_program(const std::string& program, const std::vector<std::string>& args,
                        std::chrono::milliseconds limit) {
  if (program.empty()) return Result<int>::failure(std::strerror(ENOENT));
  std::vector<char*> argv = argv_of(program, args);
  SpawnSetup setup;
  int error = setup.prepare();
  if (error == 0) error = setup.discard_output();
  if (error != 0) return Result<int>::failure(std::strerror(error));
  pid_t child = 0;
  error = posix_spawnp(&child, program.c_str(), setup.actions(), setup.attr(), argv.data(), environ);
  if (error != 0) return Result<int>::failure(std::strerror(error));
  int status = 0;
  WaitOutcome outcome = wait_until(child, std::chrono::steady_clock::now() + limit, status);
  if (outcome == WaitOutcome::Lost) return Result<int>::failure(std::strerror(ECHILD));
  if (outcome == WaitOutcome::TimedOut) {
    kill(child, SIGKILL);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return Result<int>::failure(std::strerror(ETIMEDOUT));
  }
  if (!WIFEXITED(status)) return Result<int>::failure("ended by signal " + std::to_string(WTERMSIG(status)));
  return WEXITSTATUS(status);
}

Result<pid_t> open_with_desktop(const std::string& target) {
  if (target.empty() || target.front() == '-') return Result<pid_t>::failure(std::strerror(EINVAL));
  return start_program("xdg-open", {target});
}
