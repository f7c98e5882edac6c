#pragma once
// Starts the test variant of the program under the test's X display and drives it from outside, as a
// user's desktop would: find its window, read its size, take a screenshot, ask it to close.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Runs a program with `args` (no shell) and returns what it printed, or none when it failed.
std::optional<std::string> run_and_capture(const std::vector<std::string>& args);

// The process id of a program that has just run to its end (no process holds it, for now).
pid_t ended_process_id();

struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};

// A loopback port held for as long as this lives and never listened on: a connection to it is refused
// at once, and no other test can take it meanwhile.
class ClosedPort {
 public:
  ClosedPort();
  ~ClosedPort();
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;

  std::string origin() const;  // "http://127.0.0.1:{port}"

 private:
  int fd_ = -1;
  int port_ = 0;
};

class ProgramRunner {
 public:
  // Starts the program with the current environment plus `env`. The test variant's service addresses
  // (KALDORA_TEST_PAIRING_ORIGIN, KALDORA_TEST_UPDATE_FEED, ...) that `env` does not give point at a port
  // of this runner's own where nothing answers, never at the built-in fixed ports other tests may hold.
  explicit ProgramRunner(const std::map<std::string, std::string>& env);
  ~ProgramRunner();  // kills the program if it still runs
  ProgramRunner(const ProgramRunner&) = delete;
  ProgramRunner& operator=(const ProgramRunner&) = delete;

  // The X window id of the window titled "KALDORA VIEW", once it is mapped.
  std::optional<std::string> wait_for_window(std::chrono::seconds timeout);
  std::optional<WindowGeometry> window_geometry(const std::string& window);
  std::optional<std::pair<int, int>> window_size(const std::string& window);
  bool screenshot(const std::string& window, const std::filesystem::path& png);

  // Sends `signal` and waits for the exit; the exit status, or none on a time-out or a crash.
  std::optional<int> stop(int signal, std::chrono::seconds timeout);
  // Waits for the program to exit by itself.
  std::optional<int> wait_exit(std::chrono::seconds timeout);
  // True while the program has not exited (an exit found here is reaped).
  bool running();

  pid_t pid() const { return pid_; }

 private:
  ClosedPort services_;
  pid_t pid_ = -1;
};

// The colour of one pixel of a PNG as "r,g,b" in 0-255.
std::optional<std::string> pixel_at(const std::filesystem::path& png, int x, int y);

// How many pixels of two PNGs of one size differ, counting only rows from `top` down; none when the
// pictures cannot be read.
std::optional<long> differing_pixels(const std::filesystem::path& a, const std::filesystem::path& b, int top = 0);

// Where tests keep what a person would look at afterwards (screenshots).
std::filesystem::path artifact_dir();
