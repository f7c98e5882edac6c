#pragma once
// Small shell programs written by a test to stand in for players and openers. Each run records its
// arguments in a file of its own next to the program, so a test can read exactly what it was given.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Writes an executable script at `path` that records every run's argv[1..] in "<path>.<pid>.args".
void write_recording_stub(const std::filesystem::path& path);

// Writes an executable script with the given shell body.
void write_script(const std::filesystem::path& path, const std::string& body);

// The argument lists recorded so far by the stub at `path`, in no particular order.
std::vector<std::vector<std::string>> recorded_runs(const std::filesystem::path& path);

// Waits (up to `limit`) until the stub has recorded `count` runs; returns them.
std::vector<std::vector<std::string>> wait_for_runs(const std::filesystem::path& path, size_t count,
                                                    std::chrono::milliseconds limit = std::chrono::seconds(20));

// Waits (up to `limit`) for a file to exist; its content, or nothing.
std::optional<std::string> wait_for_file(const std::filesystem::path& path,
                                         std::chrono::milliseconds limit = std::chrono::seconds(20));

// Sets an environment variable for the scope and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};
