#include "app/app_helpers.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <thread>

bool source_eq(const Source& a, const Source& b) {
  if (a.index() != b.index()) return false;
  if (const auto* x = std::get_if<XtreamSource>(&a)) {
    const auto& y = std::get<XtreamSource>(b);
    return x->server == y.server && x->username == y.username && x->password == y.password;
  }
  if (const auto* x = std::get_if<M3uUrlSource>(&a)) return x->url == std::get<M3uUrlSource>(b).url;
  return std::get<M3uFileSource>(a).path == std::get<M3uFileSource>(b).path;
}

std::string format_i64(int64_t value) { return std::to_string(value); }

std::vector<ImVec2> odd_points(const std::vector<ImVec2>& points, size_t a, size_t b) {
  std::vector<ImVec2> out;
  for (size_t i = a; i < b; ++i) out.push_back(points[2 * i + 1]);
  return out;
}

void open_folder(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  std::string absolute = std::filesystem::absolute(folder, ignored).string();
  if (absolute.empty()) absolute = folder;
  // The folder is one argv entry: no shell ever sees it.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), absolute.data(), nullptr};
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return;
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}
