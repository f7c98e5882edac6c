// Start-up of the program's test variant on an empty data folder against a bare GLFW + OpenGL 3.3
// window program, started alternately for several rounds: the time from the start to the window being
// mapped, and the resident memory (peak and current) two seconds after that, when a start on an idle
// machine is long over. Needs an X display (DISPLAY).
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench_timing.hpp"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultRounds = 7;
constexpr auto kMemoryAfterMap = std::chrono::seconds(2);
constexpr auto kMapTimeout = std::chrono::seconds(30);

struct Round {
  double seconds_to_map = 0;
  double peak_megabytes = 0;
  double resident_megabytes = 0;
};

// A private, empty home and data folder for one start.
struct EmptyHome {
  std::filesystem::path root;
  EmptyHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kaldora-start-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    setenv("KALDORA_DATA_DIR", (root / "data").c_str(), 1);
  }
  ~EmptyHome() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
};

// Waits for the next top-level window of the display to be mapped.
bool wait_for_map(Display* display, Clock::time_point deadline) {
  while (Clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect) return true;
    }
    pollfd watch{ConnectionNumber(display), POLLIN, 0};
    poll(&watch, 1, 10);
  }
  return false;
}

// A figure of the process's /proc status ("VmHWM:" the peak resident set, "VmRSS:" the current one) in
// megabytes.
double status_megabytes(pid_t pid, std::string_view field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with(field)) return std::strtod(line.c_str() + field.size(), nullptr) / 1024.0;
  return 0;
}

void stop(pid_t pid) {
  kill(pid, SIGTERM);
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::optional<Round> start_once(Display* display, const char* program) {
  EmptyHome home;
  Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, True);  // forget earlier events
  char* argv[] = {const_cast<char*>(program), nullptr};
  const auto start = Clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) return std::nullopt;
  const bool mapped = wait_for_map(display, start + kMapTimeout);
  Round round;
  round.seconds_to_map = std::chrono::duration<double>(Clock::now() - start).count();
  std::this_thread::sleep_for(kMemoryAfterMap);
  round.peak_megabytes = status_megabytes(pid, "VmHWM:");
  round.resident_megabytes = status_megabytes(pid, "VmRSS:");
  stop(pid);
  XSelectInput(display, root, NoEventMask);
  if (!mapped) return std::nullopt;
  return round;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRounds;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "startup_bench: no X display (set DISPLAY)\n");
    return 1;
  }
  std::vector<double> program_map, bare_map, program_peak, bare_peak, program_now, bare_now;
  for (int i = 0; i < rounds; ++i) {
    for (bool bare : {true, false}) {
      const auto round = start_once(display, bare ? BARE_WINDOW_PROGRAM : KALDORA_PROGRAM);
      if (!round) {
        std::fprintf(stderr, "startup_bench: %s did not map a window\n", bare ? "the bare window" : "the program");
        return 1;
      }
      std::printf("round %d %-12s window mapped after %6.1f ms; resident peak %6.1f MB, now %6.1f MB\n", i + 1,
                  bare ? "bare window" : "program", round->seconds_to_map * 1e3, round->peak_megabytes,
                  round->resident_megabytes);
      (bare ? bare_map : program_map).push_back(round->seconds_to_map);
      (bare ? bare_peak : program_peak).push_back(round->peak_megabytes);
      (bare ? bare_now : program_now).push_back(round->resident_megabytes);
    }
  }
  XCloseDisplay(display);
  std::printf("medians of %d rounds: program %.1f ms, resident peak %.1f MB, now %.1f MB; bare window %.1f ms, "
              "resident peak %.1f MB, now %.1f MB\n",
              rounds, median(program_map) * 1e3, median(program_peak), median(program_now), median(bare_map) * 1e3,
              median(bare_peak), median(bare_now));
  std::printf("ratio startup_vs_bare_window = %.2f (goal <= 1.2)\n", median(program_map) / median(bare_map));
  return 0;
}
