#pragma once
// A real window with an OpenGL 3.3 core context and Dear ImGui (GLFW and OpenGL 3 backends) on it,
// driven frame by frame by the test, which can read the drawn pixels back before the swap. Needs an X
// display (DISPLAY) and, under Xvfb, Mesa's software renderer.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct GLFWwindow;

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

class GlWindow {
 public:
  GlWindow(int width, int height);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  bool ok() const { return window_ != nullptr; }
  const std::string& error() const { return error_; }

  // NewFrame, `body`, Render, clear to black, paint; `inspect` runs after the paint, before the swap.
  void frame(const std::function<void()>& body, const std::function<void()>& inspect = {});

  // Pixels of the back buffer, rows from the bottom (framebuffer pixels, origin bottom-left).
  std::vector<Rgba> read_pixels(int x, int y, int width, int height) const;

  // Releases or takes the GL context on this thread.
  void set_current(bool current);

 private:
  GLFWwindow* window_ = nullptr;
  std::string error_;
};

// Share of pixels that are not near black (any channel above 40).
double lit_share(const std::vector<Rgba>& pixels);
