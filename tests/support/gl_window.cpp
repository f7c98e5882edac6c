/*
 * Creates a GLFW window with an OpenGL 3.3 core context and an ImGui context drawing into it,
 * keeping a reason in error_ when either step fails. Each frame polls events, builds the ImGui
 * frame, clears to black, paints, lets the caller read the back buffer and then swaps.
 */
#include "support/gl_window.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

GlWindow::GlWindow(int width, int height) {
  if (!glfwInit()) {
    error_ = "glfwInit failed (is DISPLAY set?)";
    return;
  }
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  window_ = glfwCreateWindow(width, height, "gl test window", nullptr, nullptr);
  if (!window_) {
    error_ = "no OpenGL 3.3 window";
    glfwTerminate();
    return;
  }
  glfwMakeContextCurrent(window_);
  // Interval 0 turns off waiting for the display's refresh, so each swap returns without pacing.
  glfwSwapInterval(0);
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;
  // false: the backend installs no GLFW callbacks of its own on the window.
  ImGui_ImplGlfw_InitForOpenGL(window_, false);
  ImGui_ImplOpenGL3_Init("#version 330 core");
}

GlWindow::~GlWindow() {
  if (!window_) return;
  // The context is taken again because the OpenGL backend frees its GL objects in Shutdown, and a
  // test may have released it with set_current(false).
  glfwMakeContextCurrent(window_);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplGlfw_Shutdown();
  ImGui::DestroyContext();
  glfwDestroyWindow(window_);
  // GLFW stays initialised for the rest of the test program: terminating it unloads the GL driver, and
  // what the driver keeps for the life of the process would then be reported as leaked.
}

void GlWindow::frame(const std::function<void()>& body, const std::function<void()>& inspect) {
  glfwPollEvents();
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplGlfw_NewFrame();
  ImGui::NewFrame();
  body();
  ImGui::Render();
  int width = 0, height = 0;
  glfwGetFramebufferSize(window_, &width, &height);
  glViewport(0, 0, width, height);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  if (inspect) inspect();
  glfwSwapBuffers(window_);
}

std::vector<Rgba> GlWindow::read_pixels(int x, int y, int width, int height) const {
  // The count is computed in size_t so that width times height cannot overflow int.
  std::vector<Rgba> pixels(static_cast<size_t>(width) * height);
  // Alignment 1 packs the rows with no padding, as the flat vector expects.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

void GlWindow::set_current(bool current) { glfwMakeContextCurrent(current ? window_ : nullptr); }

// For example, 3 lit pixels out of 4 give 0.75. An empty read gives 0 rather than a division by
// zero.
double lit_share(const std::vector<Rgba>& pixels) {
  if (pixels.empty()) return 0.0;
  size_t lit = 0;
  for (const auto& p : pixels)
    if (p.r > 40 || p.g > 40 || p.b > 40) ++lit;
  return static_cast<double>(lit) / pixels.size();
}
