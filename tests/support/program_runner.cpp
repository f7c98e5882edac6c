/*
 * Spawns processes without a shell: short helper tools whose standard output is captured, and the
 * program under test. The program gets an environment whose service addresses point at a held
 * loopback port nobody listens on, unless the caller gives others. Finding the window, reading its
 * geometry, taking screenshots and comparing pixels all run X and image tools through
 * run_and_capture and parse their text. ProgramRunner owns the child's pid. wait_exit and running
 * set it to -1 once the child is reaped, and the destructor kills and reaps any child still held.
 */
#include "support/program_runner.hpp"

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// The pointers point into `texts`, which must outlive the result and stay unchanged. The trailing
// null ends the argv or envp array.
std::vector<char*> c_strings(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (auto& text : texts) out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

std::optional<std::string> run_and_capture(const std::vector<std::string>& args) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, stdout becomes the pipe's write end, and its copy of the read end is closed.
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  std::vector<std::string> copy = args;
  auto argv = c_strings(copy);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops its write end, so read reports end of file once every remaining holder of
  // that end has closed it.
  close(pipe_fds[1]);
  if (rc != 0) {
    close(pipe_fds[0]);
    return std::nullopt;
  }
  std::string output;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(n));
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A nonzero exit status or an end by a signal counts as failure, even when output was read.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

// The program true is spawned and reaped at once, so the returned id names no living process.
pid_t ended_process_id() {
  std::vector<std::string> args{"true"};
  auto argv = c_strings(args);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("could not start a program");
  }
  waitpid(pid, nullptr, 0);
  return pid;
}

// Binding to port 0 lets the kernel choose a free port, and getsockname reads which one. Without
// listen, connections are refused while fd_ keeps the port reserved.
ClosedPort::ClosedPort() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    if (fd_ >= 0) close(fd_);
    throw std::runtime_error("no loopback port to hold");
  }
  port_ = ntohs(address.sin_port);
}

ClosedPort::~ClosedPort() {
  if (fd_ >= 0) close(fd_);
}

std::string ClosedPort::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

// services_ is a member and is constructed before this body runs, so its origin is ready for the
// defaults.
ProgramRunner::ProgramRunner(const std::map<std::string, std::string>& given_env) {
  std::map<std::string, std::string> env = {
      {"KALDORA_TEST_PAIRING_ORIGIN", services_.origin()},
      {"KALDORA_TEST_UPDATE_FEED", services_.origin() + "/updates/version.json"},
      {"KALDORA_TEST_WEB_SITE", services_.origin()},
      {"KALDORA_TEST_SUPPORT_CHAT", services_.origin() + "/chat"},
      {"KALDORA_TEST_VLC_DOWNLOAD", services_.origin() + "/players/vlc"},
      {"KALDORA_TEST_MPV_DOWNLOAD", services_.origin() + "/players/mpv"},
  };
  // Given values replace the defaults, name by name.
  for (const auto& [name, value] : given_env) env[name] = value;
  std::vector<std::string> env_texts;
  // An inherited variable is kept only when the map does not set the same name, so each name
  // appears once in the child's environment.
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    if (!env.count(name)) env_texts.push_back(entry);
  }
  for (const auto& [name, value] : env) env_texts.push_back(name + "=" + value);
  std::vector<std::string> args{KALDORA_TEST_PROGRAM};
  auto argv = c_strings(args);
  auto envp = c_strings(env_texts);
  // posix_spawn does no PATH search, so KALDORA_TEST_PROGRAM must be a usable path.
  if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
    throw std::runtime_error("could not start the program");
  }
}

ProgramRunner::~ProgramRunner() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<std::string> ProgramRunner::wait_for_window(std::chrono::seconds timeout) {
  auto until = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < until) {
    // "--all": without it xdotool takes any window matching one condition, such as another test's
    // program window with the same title.
    auto out = run_and_capture({"xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(pid_),
                                "--name", "^KALDORA VIEW$"});
    // xdotool prints one id per line; the first line is taken. The search is retried every 200 ms
    // until the timeout.
    if (out && !out->empty()) return out->substr(0, out->find('\n'));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return std::nullopt;
}

namespace {

// The number after "{label}:" on a line of xwininfo's report.
std::optional<int> report_value(const std::string& report, const std::string& label) {
  // std::stoi skips the spaces after the colon and stops at the first non-digit, so a line such as
  // "  Width: 1280" gives 1280.
  const size_t at = report.find(label + ":");
  if (at == std::string::npos) return std::nullopt;
  try {
    return std::stoi(report.substr(at + label.size() + 1));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

// xwininfo gives the window's place on the screen; xdotool's geometry adds the window manager's frame
// offset once more under a reparenting manager, which moved screenshots off the window.
std::optional<WindowGeometry> ProgramRunner::window_geometry(const std::string& window) {
  auto out = run_and_capture({"xwininfo", "-id", window});
  if (!out) return std::nullopt;
  auto x = report_value(*out, "Absolute upper-left X"), y = report_value(*out, "Absolute upper-left Y");
  auto width = report_value(*out, "Width"), height = report_value(*out, "Height");
  if (!x || !y || !width || !height) return std::nullopt;
  return WindowGeometry{*x, *y, *width, *height};
}

std::optional<std::pair<int, int>> ProgramRunner::window_size(const std::string& window) {
  auto geometry = window_geometry(window);
  if (!geometry) return std::nullopt;
  return std::make_pair(geometry->width, geometry->height);
}

// GL windows under Xvfb show their pixels only in the screen's contents, so the shot is cut from the root.
bool ProgramRunner::screenshot(const std::string& window, const std::filesystem::path& png) {
  auto geometry = window_geometry(window);
  if (!geometry) return false;
  std::filesystem::create_directories(png.parent_path());
  // For a 1280x740 window at (10,20), crop is "1280x740+10+20". +repage drops the offset, so the
  // PNG starts at 0,0.
  std::string crop = std::to_string(geometry->width) + "x" + std::to_string(geometry->height) + "+" +
                     std::to_string(geometry->x) + "+" + std::to_string(geometry->y);
  return run_and_capture({"import", "-window", "root", "-crop", crop, "+repage", png.string()}).has_value();
}

std::optional<std::string> pixel_at(const std::filesystem::path& png, int x, int y) {
  // Each fx expression scales a channel of pixel (x,y) from 0-1 to 0-255 and truncates it, so the
  // output reads like "255,128,0".
  auto out = run_and_capture({"convert", png.string(), "-format",
                              "%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) +
                                  "}.r)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) +
                                  "}.g)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) + "}.b)]",
                              "info:"});
  return out;
}

std::optional<long> differing_pixels(const std::filesystem::path& a, const std::filesystem::path& b, int top) {
  // The difference picture, grey, every pixel that is not black made white; its mean is then the share
  // of pixels that differ.
  auto out = run_and_capture({"convert", a.string(), b.string(), "-compose", "difference", "-composite",
                              "-gravity", "North", "-chop", "0x" + std::to_string(top), "+repage", "-colorspace",
                              "gray", "-threshold", "0", "-format", "%[fx:round(mean*w*h)]", "info:"});
  if (!out) return std::nullopt;
  try {
    // A non-numeric output makes stol throw, which is returned as none.
    return std::stol(*out);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<int> ProgramRunner::wait_exit(std::chrono::seconds timeout) {
  auto until = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs, and the loop checks again every 50 ms.
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // The pid is cleared once the child is reaped, so the destructor never signals an id that
      // may already belong to another process.
      pid_ = -1;
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      // Named here, so that a crash at exit says which signal ended the program.
      if (WIFSIGNALED(status)) std::fprintf(stderr, "the program ended by signal %d (%s)\n", WTERMSIG(status),
                                            strsignal(WTERMSIG(status)));
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

bool ProgramRunner::running() {
  if (pid_ <= 0) return false;
  // A child that has ended is reaped here, and pid_ is cleared the same way.
  if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
  return pid_ > 0;
}

std::optional<int> ProgramRunner::stop(int signal, std::chrono::seconds timeout) {
  if (pid_ <= 0) return std::nullopt;
  // wait_exit reports none for a time-out or a death by signal, the latter with its name on
  // stderr.
  kill(pid_, signal);
  return wait_exit(timeout);
}

std::filesystem::path artifact_dir() { return std::filesystem::path(KALDORA_BINARY_DIR) / "artifacts"; }
