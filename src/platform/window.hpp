#pragma once
// The GUI toolkit layer: one native window with an OpenGL 3.3 context, Dear ImGui on top, and a frame
// loop that sleeps until input arrives or a repaint is due.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/rgba_image.hpp"
#include "platform/waker.hpp"

struct ImFontAtlas;

struct WindowOptions {
  std::string title;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  std::optional<RgbaImage> icon;
  // Adds the interface's fonts to an empty atlas. The atlas is filled and rasterised on a thread of its
  // own once the window is open, while the renderer compiles its shaders, and the context uses it from
  // before the application is created.
  std::function<void(ImFontAtlas&)> add_fonts;
  // Work the application's creation would otherwise wait for that needs neither the window nor the GL
  // context, such as loading libraries. It runs on a thread of its own once the window is open, while the
  // renderer compiles its shaders, and the application is created after it has ended.
  std::function<void()> load_alongside;
  // The process ends as soon as run_window returns, without running destructors (_exit): the
  // application is then not destroyed after its exit hook. Its memory (a catalogue of millions of items,
  // an answer that arrived during the close) goes back to the system whole, where freeing it piece by
  // piece would hold the close for most of a second.
  bool process_ends_after = false;
};

// Commands on the window, usable from the GUI thread only. Tests may supply their own.
struct ViewportCommands {
  std::function<void()> close;
  std::function<void(bool)> set_fullscreen;
  std::function<void(bool)> set_always_on_top;
};

// What the application gets at creation: the repaint handle for jobs and the window commands.
struct GuiContext {
  WakerHandle waker;
  ViewportCommands viewport;
};

class GuiApp {
 public:
  virtual ~GuiApp() = default;
  virtual void update(GuiContext& ctx) = 0;  // once per frame, between ImGui::NewFrame and Render
  virtual void on_exit() = 0;                // once, after the loop, with the GL context current
};

using CreateApp = std::function<std::unique_ptr<GuiApp>(GuiContext&)>;

// Opens the window, calls `create` once, runs frames until the window closes (or SIGTERM/SIGINT asks it
// to), calls the exit hook and destroys the application. Returns an error text when the window or its
// context cannot be made. Call before any other thread is started: it blocks SIGTERM and SIGINT so that
// only its signal thread receives them.
std::optional<std::string> run_window(const std::string& app_name, const WindowOptions& options,
                                      const CreateApp& create);

// The GUI's OpenGL context for libraries that draw into it (the built-in player), without the window
// library: the address of an OpenGL function of the current context (null when unknown), and whether
// the calling thread has a context current.
void* gl_entry_point(const char* name);
bool gl_context_current();
