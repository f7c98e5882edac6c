#include "platform/clipboard.hpp"

#include <GLFW/glfw3.h>

void copy_to_clipboard(const std::string& text) {
  // The clipboard belongs to the window whose context the GUI thread holds.
  GLFWwindow* window = glfwGetCurrentContext();
  if (window == nullptr) return;
  glfwSetClipboardString(window, text.c_str());
}
