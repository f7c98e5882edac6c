// The least a program with our toolkit does to put a window on screen: GLFW and an OpenGL 3.3 core
// context, cleared and swapped until asked to close. The start-up benchmark's yardstick. With the
// argument "--with-player" it also loads the player library and starts a player before its first frame,
// as the program does.
#include <GLFW/glfw3.h>
#include <dlfcn.h>
#include <signal.h>

#include <atomic>
#include <cstring>
#include <utility>

namespace {
std::atomic<bool> g_quit{false};

// libmpv loaded at run time, one player created with the options that matter for its start, and
// initialised. False when any step fails.
bool start_player() {
  void* library = dlopen("libmpv.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library) return false;
  using Create = void* (*)();
  using SetOption = int (*)(void*, const char*, const char*);
  using Initialize = int (*)(void*);
  auto create = reinterpret_cast<Create>(dlsym(library, "mpv_create"));
  auto set_option = reinterpret_cast<SetOption>(dlsym(library, "mpv_set_option_string"));
  auto initialize = reinterpret_cast<Initialize>(dlsym(library, "mpv_initialize"));
  if (!create || !set_option || !initialize) return false;
  void* player = create();
  if (!player) return false;
  for (auto [name, value] : {std::pair{"vo", "libmpv"}, std::pair{"idle", "yes"}, std::pair{"terminal", "no"},
                             std::pair{"msg-level", "all=no"}, std::pair{"ytdl", "no"}})
    set_option(player, name, value);
  return initialize(player) >= 0;  // the player stays until the process ends
}
}  // namespace

int main(int argc, char** argv) {
  signal(SIGTERM, [](int) {
    g_quit = true;
    glfwPostEmptyEvent();
  });
  const bool with_player = argc > 1 && std::strcmp(argv[1], "--with-player") == 0;
  if (!glfwInit()) return 1;
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  GLFWwindow* window = glfwCreateWindow(1280, 740, "bare window", nullptr, nullptr);
  if (!window) return 1;
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);
  if (with_player && !start_player()) return 1;
  while (!g_quit && !glfwWindowShouldClose(window)) {
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glfwSwapBuffers(window);
    glfwWaitEventsTimeout(1.0);
  }
  glfwDestroyWindow(window);
  glfwTerminate();
  return 0;
}
