// The least a program with our toolkit does to put a window on screen: GLFW and an OpenGL 3.3 core
// context, cleared and swapped until asked to close. The start-up benchmark's yardstick.
#include <GLFW/glfw3.h>
#include <signal.h>

#include <atomic>

namespace {
std::atomic<bool> g_quit{false};
}

int main() {
  signal(SIGTERM, [](int) {
    g_quit = true;
    glfwPostEmptyEvent();
  });
  if (!glfwInit()) return 1;
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  GLFWwindow* window = glfwCreateWindow(1280, 740, "bare window", nullptr, nullptr);
  if (!window) return 1;
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);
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
