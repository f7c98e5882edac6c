// Video in the paint pass: libmpv renders the current frame into an offscreen framebuffer of the target
// rectangle's pixel size, which is then copied into the window inside the clip rectangle.
#define GL_GLEXT_PROTOTYPES 1  // the system's GL library exports the core functions; no loader needed
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/window.hpp"
#include "playback/mpv_player.hpp"

namespace {

// libmpv's OpenGL entry-point lookup; the GUI's context is current whenever libmpv calls it.
void* gl_get_proc_address(void*, const char* name) { return gl_entry_point(name); }

void on_render_update(void* data) noexcept {
  if (!data) return;
  const WakerHandle& waker = *static_cast<const WakerHandle*>(data);
  if (waker) waker->request_repaint();
}

int to_pixels(float points, float pixels_per_point, int limit) {
  double value = std::round(static_cast<double>(points) * pixels_per_point);
  if (!(value > 0.0)) return 0;  // also NaN
  return value >= limit ? limit : static_cast<int>(value);
}

}  // namespace

PixelRect to_pixel_rect(ScreenPoint min, ScreenPoint max, float pixels_per_point, int screen_width, int screen_height) {
  int left = to_pixels(min.x, pixels_per_point, screen_width);
  int right = to_pixels(max.x, pixels_per_point, screen_width);
  int top = to_pixels(min.y, pixels_per_point, screen_height);
  int bottom = to_pixels(max.y, pixels_per_point, screen_height);
  PixelRect rect;
  rect.left = left;
  rect.width = std::max(0, right - left);
  rect.height = std::max(0, bottom - top);
  rect.bottom = screen_height - std::max(top, bottom);
  return rect;
}

bool MpvPlayer::ensure_render_context(RenderState& render) {
  if (render.context) return true;
  if (render.failed || !handle_) return false;
  mpv_opengl_init_params gl_init{gl_get_proc_address, nullptr};
  char api_type[] = MPV_RENDER_API_TYPE_OPENGL;
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_API_TYPE, api_type},
      {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl_init},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  mpv_render_context* context = nullptr;
  if (entry_.mpv_render_context_create(&context, handle_, params) < 0 || !context) {
    render.failed = true;  // video stays off for the run; audio and events go on
    return false;
  }
  entry_.mpv_render_context_set_update_callback(context, on_render_update, wakeup_.get());
  render.context = context;
  return true;
}

bool MpvPlayer::ensure_framebuffer(RenderState& render, int width, int height) {
  if (render.fbo != 0 && render.fbo_width == width && render.fbo_height == height) return true;
  if (render.fbo != 0) glDeleteFramebuffers(1, &render.fbo);
  if (render.texture != 0) glDeleteTextures(1, &render.texture);
  render.fbo = 0;
  render.texture = 0;
  GLuint texture = 0, fbo = 0;
  glGenTextures(1, &texture);
  glGenFramebuffers(1, &fbo);
  if (texture == 0 || fbo == 0) {
    if (texture != 0) glDeleteTextures(1, &texture);
    if (fbo != 0) glDeleteFramebuffers(1, &fbo);
    render.failed = true;
    return false;
  }
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  render.texture = texture;
  render.fbo = fbo;
  render.fbo_width = width;
  render.fbo_height = height;
  // libmpv needs a complete framebuffer; a driver that cannot make one gets no video for the run.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    render.failed = true;
    return false;
  }
  return true;
}

void MpvPlayer::free_render_state(RenderState& render, bool gl_context_current) {
  if (render.context) entry_.mpv_render_context_free(render.context);
  render.context = nullptr;
  if (!gl_context_current) return;
  if (render.fbo != 0) glDeleteFramebuffers(1, &render.fbo);
  if (render.texture != 0) glDeleteTextures(1, &render.texture);
  render.fbo = 0;
  render.texture = 0;
}

void MpvPlayer::render_frame(const PaintInfo& info) {
  PixelRect target = to_pixel_rect(info.rect_min, info.rect_max, info.pixels_per_point, info.screen_width,
                                   info.screen_height);
  if (target.width < 1 || target.height < 1) return;
  std::lock_guard lock(render_mutex_);
  if (render_.failed) return;
  if (!render_.context) {
    bool made = ensure_render_context(render_);
    // A play() that came before any GL context was current is handed over now, with video if possible.
    if (auto pending = std::exchange(waiting_for_video_, std::nullopt)) load(pending->address, pending->title);
    if (!made) return;
  }

  GLint draw_binding = 0, read_binding = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_binding);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_binding);
  auto restore_bindings = [&]() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_binding));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_binding));
  };
  if (!ensure_framebuffer(render_, target.width, target.height)) {
    restore_bindings();
    return;
  }

  mpv_opengl_fbo fbo{static_cast<int>(render_.fbo), target.width, target.height, 0};
  int flip_y = 1;
  int block_for_target_time = 0;
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
      {MPV_RENDER_PARAM_FLIP_Y, &flip_y},
      {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block_for_target_time},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  if (entry_.mpv_render_context_update(render_.context) & MPV_RENDER_UPDATE_FRAME) ++frames_rendered_;
  note_paint();
  // libmpv expects scissor test and blending at their defaults; the painter has both on.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  entry_.mpv_render_context_render(render_.context, params);

  PixelRect clip = to_pixel_rect(info.clip_min, info.clip_max, info.pixels_per_point, info.screen_width,
                                 info.screen_height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, render_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_binding));
  glEnable(GL_SCISSOR_TEST);
  glScissor(clip.left, clip.bottom, clip.width, clip.height);
  glBlitFramebuffer(0, 0, target.width, target.height, target.left, target.bottom, target.left + target.width,
                    target.bottom + target.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  restore_bindings();
}
