#pragma once
// The built-in player: libmpv loaded at run time, one instance configured once for the whole run, its
// video drawn inside the GUI's own OpenGL paint pass. Driven from the GUI thread only; libmpv's threads
// call nothing but the wakeup callback, which asks the GUI for a repaint.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.hpp"
#include "platform/waker.hpp"
#include "playback/mpv_library.hpp"
#include "playback/mpv_options.hpp"
#include "playback/player_event.hpp"

// A point on the screen in points, x to the right and y down from the screen's top-left corner.
struct ScreenPoint {
  float x = 0.0f, y = 0.0f;
};

// Where a frame is drawn: the target and clip rectangles in points, relative to the screen's top-left
// corner, the pixels per point and the screen size in pixels.
struct PaintInfo {
  ScreenPoint rect_min, rect_max;
  ScreenPoint clip_min, clip_max;
  float pixels_per_point = 1.0f;
  int screen_width = 0;
  int screen_height = 0;
};

// A rectangle in framebuffer pixels, its bottom measured from the screen's bottom edge.
struct PixelRect {
  int left = 0, bottom = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// Each edge times the pixels per point, rounded to the nearest pixel, clipped to the screen.
PixelRect to_pixel_rect(ScreenPoint min, ScreenPoint max, float pixels_per_point, int screen_width, int screen_height);

// How the player is set up beyond the saved settings.
struct MpvSetup {
  std::filesystem::path data_dir;         // a copy of the library may sit there
  std::optional<LibraryPlaces> places;    // where to look; the standard places when none
  std::vector<MpvOption> extra_options;   // set after the standard ones (tests add ao=null)
};

class MpvPlayer {
 public:
  // Loads the library and starts one configured instance; the failure text is shown in Settings.
  static Result<std::shared_ptr<MpvPlayer>> create(WakerHandle waker, double volume, double sub_scale,
                                                   const MpvSetup& setup);
  ~MpvPlayer();
  MpvPlayer(const MpvPlayer&) = delete;
  MpvPlayer& operator=(const MpvPlayer&) = delete;

  // Frees the render context and, with the GL context current, the framebuffer and texture; destroys
  // the instance and turns later paints into no-ops. Called once at exit.
  void shutdown(bool gl_context_current);

  // Setters and commands ignore libmpv's return codes: the state shows in events and property reads.
  void set_property(std::string_view name, std::string_view value);
  void command(const std::vector<std::string>& words);
  // The same, returning libmpv's code (negative on failure) for callers that report the outcome.
  int command_status(const std::vector<std::string>& words);
  std::optional<double> get_double(std::string_view name);
  bool get_flag(std::string_view name);
  std::optional<int64_t> get_int64(std::string_view name);
  std::optional<std::string> get_string(std::string_view name);
  void set_volume(double volume);
  void set_mute(bool muted);
  void set_pause(bool paused);
  void seek_absolute(double seconds);
  void seek_relative(double seconds);

  // Sets the title, loads the address in place of what plays and unpauses. An address the player must
  // not open is never handed to libmpv: it ends playback and reports PlayerEvent::Error. libmpv fails a
  // file with video that starts before the render context exists, so the context is made here when the
  // GL context is current; otherwise the load waits for the first paint, which makes it.
  void play(std::string_view address, std::string_view title);

  // Everything the player reported since the last call, oldest first, without waiting.
  std::vector<PlayerEvent> drain_events();

  // Whether the video was painted less than 1.0 s ago on the GUI clock (the waker's), which the
  // stalled-video watchdog judges every other time on: `now` defaults to that clock's reading.
  bool rendered_recently() const;
  bool rendered_recently_at(double now) const;
  // Video frames delivered by the player so far.
  uint64_t frames_rendered() const { return frames_rendered_.load(); }

  // Renders the current frame offscreen and copies it into the window, inside the clip rectangle. Runs
  // in the paint pass with the GUI's GL context current.
  void render_frame(const PaintInfo& info);

 private:
  struct RenderState {
    mpv_render_context* context = nullptr;
    int fbo_width = 0;
    int fbo_height = 0;
    unsigned fbo = 0;
    unsigned texture = 0;
    bool failed = false;
  };
  struct PendingPlay {
    std::string address;
    std::string title;
  };

  MpvPlayer(SharedLibrary library, MpvEntryPoints entry, mpv_handle* handle, std::unique_ptr<WakerHandle> wakeup);

  bool ensure_render_context(RenderState& render);  // with `render_` held and the GL context current
  bool ensure_framebuffer(RenderState& render, int width, int height);
  void load(const std::string& address, const std::string& title);
  void free_render_state(RenderState& render, bool gl_context_current);
  void note_paint();

  MpvEntryPoints entry_;
  SharedLibrary library_;
  mpv_handle* handle_ = nullptr;

  std::mutex render_mutex_;  // taken before `last_render_mutex_`
  RenderState render_;
  std::optional<PendingPlay> waiting_for_video_;  // held back until a render context exists

  std::unique_ptr<WakerHandle> wakeup_;  // user data of both libmpv callbacks
  std::atomic<uint64_t> frames_rendered_{0};
  mutable std::mutex last_render_mutex_;
  std::optional<double> last_render_;  // on the GUI clock

  std::vector<PlayerEvent> own_events_;  // reported by the program itself (refused addresses)
  bool shut_down_ = false;
};
