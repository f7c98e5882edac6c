#include "platform/window.hpp"

#include "platform/layout_rest.hpp"
#include "platform/quick_clicks.hpp"
#include "platform/quick_keys.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_freetype.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <future>
#include <mutex>
#include <thread>

namespace {

// Frames run at once after input: ImGui sees a press in one frame and its release in a later one, and
// popups settle a frame late.
constexpr int kFramesAfterInput = 3;
constexpr double kIdleWait = 3600.0;

struct LoopState {
  std::atomic<bool> quit_requested{false};
  // The signal thread may wake the loop only while the window system is up: between glfwInit and
  // glfwTerminate, a wake from another thread would touch a closed display.
  std::mutex wake_mutex;
  bool can_wake = false;
  bool input_seen = true;
  QuickKeys quick_keys;
  QuickClicks quick_clicks;
  LayoutRest layout_rest;
  int windowed_x = 0, windowed_y = 0, windowed_w = 0, windowed_h = 0;
};

void allow_waking(LoopState& state, bool allowed) {
  std::lock_guard lock(state.wake_mutex);
  state.can_wake = allowed;
}

LoopState& state_of(GLFWwindow* window) { return *static_cast<LoopState*>(glfwGetWindowUserPointer(window)); }

void note_input(GLFWwindow* window) { state_of(window).input_seen = true; }

// Chained before ImGui's own callbacks, which call them in turn.
void install_input_callbacks(GLFWwindow* window) {
  glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
    note_input(w);
    state_of(w).quick_clicks.note(button, action == GLFW_PRESS, glfwGetTime());
  });
  glfwSetCursorPosCallback(window, [](GLFWwindow* w, double, double) { note_input(w); });
  glfwSetCursorEnterCallback(window, [](GLFWwindow* w, int) { note_input(w); });
  glfwSetScrollCallback(window, [](GLFWwindow* w, double, double) { note_input(w); });
  glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int) {
    note_input(w);
    if (action != GLFW_REPEAT) state_of(w).quick_keys.note(key, action == GLFW_PRESS);
  });
  glfwSetCharCallback(window, [](GLFWwindow* w, unsigned int) { note_input(w); });
  glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int) { note_input(w); });
  glfwSetWindowRefreshCallback(window, [](GLFWwindow* w) { note_input(w); });
  glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int, int) { note_input(w); });
}

// SIGTERM and SIGINT ask for a normal close, so that the exit hook saves. They are blocked in every
// thread and taken here by sigwait, where it is safe to wake the loop.
void start_signal_thread(std::shared_ptr<LoopState> state) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread([set, state]() {
    int signal = 0;
    while (sigwait(&set, &signal) == 0) {
      state->quit_requested = true;
      std::lock_guard lock(state->wake_mutex);
      if (state->can_wake) glfwPostEmptyEvent();
    }
  }).detach();
}

// A pipe or socket whose reader went away (an audio output, a player's connection) is an error for the
// writer to handle; the signal's default action would end the whole program with what it shows.
void ignore_broken_pipes() { signal(SIGPIPE, SIG_IGN); }

ViewportCommands viewport_of(GLFWwindow* window) {
  ViewportCommands commands;
  commands.close = [window]() { glfwSetWindowShouldClose(window, GLFW_TRUE); };
  commands.set_always_on_top = [window](bool on) { glfwSetWindowAttrib(window, GLFW_FLOATING, on ? GLFW_TRUE : GLFW_FALSE); };
  commands.set_fullscreen = [window](bool on) {
    LoopState& state = state_of(window);
    bool is_fullscreen = glfwGetWindowMonitor(window) != nullptr;
    if (on == is_fullscreen) return;
    if (on) {
      GLFWmonitor* monitor = glfwGetPrimaryMonitor();
      const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
      if (!mode) return;
      glfwGetWindowPos(window, &state.windowed_x, &state.windowed_y);
      glfwGetWindowSize(window, &state.windowed_w, &state.windowed_h);
      glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
      glfwSetWindowMonitor(window, nullptr, state.windowed_x, state.windowed_y, state.windowed_w,
                           state.windowed_h, 0);
    }
  };
  return commands;
}

void render_frame(GLFWwindow* window, GuiApp& app, GuiContext& ctx) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplGlfw_NewFrame();
  state_of(window).quick_keys.before_frame(ImGui::GetIO(),
                                           [window](int key) { return glfwGetKey(window, key) == GLFW_PRESS; });
  state_of(window).quick_clicks.before_frame(
      ImGui::GetIO(), [window](int button) { return glfwGetMouseButton(window, button) == GLFW_PRESS; });
  ImGui::NewFrame();
  app.update(ctx);
  ImGui::Render();
  int width = 0, height = 0;
  glfwGetFramebufferSize(window, &width, &height);
  glViewport(0, 0, width, height);
  // The toolkit's default clear colour: grey 12 at alpha 180, premultiplied.
  const float alpha = 180.0f / 255.0f;
  const float grey = 12.0f / 255.0f * alpha;
  glClearColor(grey, grey, grey, alpha);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  glfwSwapBuffers(window);
}

// Rasterising the glyphs of every baked size takes longer than the rest of the start before the
// application is built, and needs neither the window nor a context, so it runs beside it. Empty when
// there are no fonts to add or the build failed.
std::future<std::unique_ptr<ImFontAtlas>> start_font_atlas(const std::function<void(ImFontAtlas&)>& add_fonts,
                                                           const ImFontBuilderIO* builder) {
  if (!add_fonts) return std::async(std::launch::deferred, [] { return std::unique_ptr<ImFontAtlas>(); });
  return std::async(std::launch::async, [add_fonts, builder]() -> std::unique_ptr<ImFontAtlas> {
    try {
      auto atlas = std::make_unique<ImFontAtlas>();
      atlas->FontBuilderIO = builder;
      add_fonts(*atlas);
      unsigned char* pixels = nullptr;
      int width = 0, height = 0;
      atlas->GetTexDataAsRGBA32(&pixels, &width, &height);  // the form the renderer uploads
      if (pixels == nullptr) return nullptr;
      return atlas;
    } catch (...) {
      return nullptr;
    }
  });
}

// ImGui's own small font, drawn by the warm-up until the interface's fonts are made. Built before the
// font thread starts: the first build of an atlas decompresses that font through the toolkit's shared
// state, which the font thread's build would touch at the same time.
void build_warm_up_atlas(ImFontAtlas& atlas) {
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
}

// The software renderer compiles its shaders at the first draw, which takes about as long as loading the
// player's libraries or making the fonts. One small draw of text through the same renderer, in the
// current atlas's font, never shown (the buffers are not swapped), does that meanwhile.
void warm_up_renderer() {
  ImGui_ImplOpenGL3_NewFrame();  // makes the shader program and uploads the current atlas
  const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;  // holds ImGui's own font once uploaded
  const ImVec2 size(64, 64);
  ImDrawList list(ImGui::GetDrawListSharedData());
  list._ResetForNewFrame();
  list.PushClipRect({0, 0}, size);
  list.PushTextureID(atlas.TexID);
  list.AddText(atlas.Fonts[0], 14, {0, 0}, IM_COL32_WHITE, "Aa");
  list.AddTriangleFilled({2, 20}, {60, 30}, {20, 60}, IM_COL32(40, 40, 200, 200));
  ImDrawList* lists[] = {&list};
  ImDrawData data;
  data.Valid = true;
  data.CmdLists = lists;
  data.CmdListsCount = 1;
  data.TotalVtxCount = list.VtxBuffer.Size;
  data.TotalIdxCount = list.IdxBuffer.Size;
  data.DisplaySize = size;
  data.FramebufferScale = {1, 1};
  ImGui_ImplOpenGL3_RenderDrawData(&data);
  glFinish();
}

// Replaces the renderer's copy of the warm-up font with the context's atlas, built first when the
// application has only just added its fonts. Without a warm-up, the first frame makes the renderer's
// objects and uploads the atlas along with them.
void replace_warm_up_font() {
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  ImGui_ImplOpenGL3_CreateFontsTexture();
}

// Runs `work` on a thread of its own; the returned future ends when it has.
std::future<void> start_alongside(const std::function<void()>& work) {
  if (!work) return std::async(std::launch::deferred, [] {});
  return std::async(std::launch::async, [work] {
    try {
      work();
    } catch (...) {  // what it prepares is only a head start: the application does it again if needed
    }
  });
}

// Once the renderer has copied the font atlas into its texture, the atlas's own pixels (an 8-bit and a
// 32-bit copy of a large picture) are no longer needed; the glyph tables stay. The pixels and the
// rasteriser's working memory lie amid the heap, so the freed pages are handed back to the system.
void release_font_pixels() {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  if (!atlas.TexID || (!atlas.TexPixelsAlpha8 && !atlas.TexPixelsRGBA32)) return;
  atlas.ClearTexData();
  malloc_trim(0);
}

// Sleeps until input arrives, a requested repaint time comes, or a close is asked for. A wake-up that
// brings none of these waits again.
void wait_for_next_frame(GLFWwindow* window, LoopState& state, Waker& waker) {
  std::optional<double> deadline;
  for (;;) {
    if (auto requested = waker.take_deadline()) deadline = deadline ? std::min(*deadline, *requested) : *requested;
    if (state.quit_requested || glfwWindowShouldClose(window) || state.input_seen) return;
    double now = glfwGetTime();
    if (deadline && now >= *deadline) return;
    glfwWaitEventsTimeout(deadline ? *deadline - now : kIdleWait);
  }
}

// The window with an OpenGL 3.3 core context, still without its limits, icon or current context.
GLFWwindow* create_window(const std::string& app_name, const WindowOptions& options) {
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHintString(GLFW_X11_CLASS_NAME, app_name.c_str());
  glfwWindowHintString(GLFW_X11_INSTANCE_NAME, app_name.c_str());
  return glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
}

void set_up_window(GLFWwindow* window, LoopState& state, const WindowOptions& options) {
  glfwSetWindowUserPointer(window, &state);
  glfwSetWindowSizeLimits(window, options.min_width, options.min_height, GLFW_DONT_CARE, GLFW_DONT_CARE);
  if (options.icon) {
    GLFWimage icon{static_cast<int>(options.icon->width), static_cast<int>(options.icon->height),
                   const_cast<unsigned char*>(options.icon->pixels.data())};
    glfwSetWindowIcon(window, 1, &icon);
  }
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);
}

// A context drawing with `atlas` until the application's fonts replace it, with its window and GL backends.
void start_imgui(GLFWwindow* window, ImFontAtlas& atlas) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext(&atlas);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no state is kept between runs
  io.LogFilename = nullptr;
  install_input_callbacks(window);
  ImGui_ImplGlfw_InitForOpenGL(window, true);
  ImGui_ImplOpenGL3_Init("#version 330 core");
}

void stop_imgui() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplGlfw_Shutdown();
  ImGui::DestroyContext();
}

// Frames until the window closes or a signal asks the program to end.
void run_frames(GLFWwindow* window, LoopState& state, GuiApp& app, GuiContext& ctx, Waker& waker) {
  int frames_left = kFramesAfterInput;
  while (!glfwWindowShouldClose(window)) {
    if (state.quit_requested) break;
    glfwPollEvents();
    // A press or release still waiting for its frame counts as fresh input.
    if (state.input_seen || state.quick_clicks.pending()) {
      state.input_seen = false;
      frames_left = kFramesAfterInput;
    }
    render_frame(window, app, ctx);
    release_font_pixels();
    // A screen that has just appeared (after start, a screen change, a message that brought new content)
    // is drawn until its scroll bars and sizes have settled, without waiting for input.
    const bool settling = state.layout_rest.after_frame();
    if (frames_left > 0) {
      --frames_left;
      continue;
    }
    if (settling) continue;
    wait_for_next_frame(window, state, waker);
  }
}

}  // namespace

std::optional<std::string> run_window(const std::string& app_name, const WindowOptions& options,
                                      const CreateApp& create) {
  static std::string glfw_error;
  glfwSetErrorCallback([](int, const char* text) { glfw_error = text ? text : "unknown error"; });
  auto shared_state = std::make_shared<LoopState>();  // the signal thread outlives this call
  LoopState& state = *shared_state;
  start_signal_thread(shared_state);
  ignore_broken_pipes();
  if (!glfwInit()) return "Couldn't start the window system (" + glfw_error + ").";
  allow_waking(state, true);
  GLFWwindow* window = create_window(app_name, options);
  if (!window) {
    allow_waking(state, false);
    glfwTerminate();
    return "Couldn't open the window (" + glfw_error + ").";
  }
  // The toolkit hands out its FreeType builder by writing a static on every call, so the atlases of both
  // threads get it from here rather than fetching it when they are built.
  const ImFontBuilderIO* font_builder = ImGuiFreeType::GetBuilderForFreeType();
  const bool warm_up = static_cast<bool>(options.add_fonts);  // only worth it while the fonts are made
  ImFontAtlas warm_up_atlas;
  warm_up_atlas.FontBuilderIO = font_builder;
  if (warm_up) build_warm_up_atlas(warm_up_atlas);
  // Started once the window is open: the memory it fills would slow the window system's loading of its
  // drivers, and the window would appear later. After the signal thread, so that it too leaves SIGTERM
  // and SIGINT to that thread.
  auto font_atlas_built = start_font_atlas(options.add_fonts, font_builder);
  set_up_window(window, state, options);
  start_imgui(window, warm_up_atlas);

  auto waker = std::make_shared<Waker>([]() { return glfwGetTime(); });
  waker->set_poster([]() { glfwPostEmptyEvent(); });
  GuiContext ctx{waker, viewport_of(window)};

  // After the window system and the renderer have loaded their libraries, which the dynamic loader would
  // otherwise hold up.
  auto loaded_alongside = start_alongside(options.load_alongside);
  if (warm_up) warm_up_renderer();
  loaded_alongside.wait();
  // Outlives the context that uses it. Without fonts made beside the start, an empty one that the
  // application fills while it is built.
  std::unique_ptr<ImFontAtlas> font_atlas = font_atlas_built.get();
  if (!font_atlas) {
    font_atlas = std::make_unique<ImFontAtlas>();
    font_atlas->FontBuilderIO = font_builder;
  }
  ImGui::GetIO().Fonts = font_atlas.get();
  std::unique_ptr<GuiApp> app = create(ctx);
  if (warm_up) replace_warm_up_font();

  run_frames(window, state, *app, ctx, *waker);

  app->on_exit();
  if (options.process_ends_after) (void)app.release();  // left to the process's end on purpose
  else app.reset();  // released with the GL context still current
  waker->shut_down();
  stop_imgui();
  glfwDestroyWindow(window);
  allow_waking(state, false);
  glfwTerminate();
  return std::nullopt;
}

void* gl_entry_point(const char* name) { return reinterpret_cast<void*>(glfwGetProcAddress(name)); }

bool gl_context_current() { return glfwGetCurrentContext() != nullptr; }
