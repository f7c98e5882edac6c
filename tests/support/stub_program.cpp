/*
 * Writes /bin/sh scripts and reads back what they recorded. The recording stub writes each
 * argument NUL-terminated to a per-process partial file, then renames it to <path>.<pid>.args.
 * recorded_runs gathers those files from the script's folder. The waits poll every 20 ms and
 * return what exists when the limit passes. ScopedEnv restores a variable's earlier value, or its
 * absence, when destroyed.
 */
#include "support/stub_program.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

void write_script(const fs::path& path, const std::string& body) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "#!/bin/sh\n" << body;
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }
  // Replaces the mode: the owner may read, write and run it, the group may read and run it, and
  // others get nothing.
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

void write_recording_stub(const fs::path& path) {
  // NUL-separated so that any argument survives; renamed into place so readers never see half a file.
  write_script(path,
               "out=\"$0.$$.args\"\n"
               "tmp=\"$0.$$.partial\"\n"
               ": > \"$tmp\"\n"
               "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$tmp\"; done\n"
               "mv \"$tmp\" \"$out\"\n");
}

std::vector<std::vector<std::string>> recorded_runs(const fs::path& path) {
  std::vector<std::vector<std::string>> runs;
  std::error_code ignored;
  const std::string prefix = path.filename().string() + ".";
  for (const auto& entry : fs::directory_iterator(path.parent_path(), ignored)) {
    std::string name = entry.path().filename().string();
    // For a stub named "mpv", this keeps "mpv.1234.args" and skips "mpv.1234.partial", which
    // belongs to a run still writing.
    if (!name.starts_with(prefix) || !name.ends_with(".args")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    std::vector<std::string> args;
    std::string text = content.str();
    size_t start = 0;
    // Each NUL ends an argument: "a\0b\0" gives {"a", "b"}, "\0" gives one empty argument, and an
    // empty file gives a run with no arguments.
    while (start < text.size()) {
      size_t end = text.find('\0', start);
      if (end == std::string::npos) end = text.size();
      args.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    runs.push_back(std::move(args));
  }
  return runs;
}

std::vector<std::vector<std::string>> wait_for_runs(const fs::path& path, size_t count,
                                                    std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  auto runs = recorded_runs(path);
  // Returns as soon as at least `count` runs exist, so it may return more than asked; after the
  // limit it returns whatever is there.
  while (runs.size() < count && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    runs = recorded_runs(path);
  }
  return runs;
}

std::optional<std::string> wait_for_file(const fs::path& path, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!fs::exists(path)) {
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

ScopedEnv::ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
  // The old value is copied first, because setenv may invalidate the pointer that getenv returned.
  if (const char* old = std::getenv(name)) saved_ = old;
  if (value) setenv(name, value->c_str(), 1);
  else unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (saved_) setenv(name_.c_str(), saved_->c_str(), 1);
  else unsetenv(name_.c_str());
}
