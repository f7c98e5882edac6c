/* A stand-in for the player library with the same entry points, built in variants that fail at each
   step of the player's start-up. It records what the program asked of it, for the tests to read. */
#include <stdint.h>
#include <string.h>

#include <mpv/client.h>
#include <mpv/render_gl.h>

/* Default visibility keeps these symbols reachable through dlsym even if the build hides symbols
   by default. */
#define EXPORT __attribute__((visibility("default")))

/* Counts mpv_terminate_destroy calls; tests read it through dlsym on the same loaded file. */
EXPORT int fake_mpv_destroyed = 0;
/* Collects one "name=value" line for each option set, in call order. */
EXPORT char fake_mpv_options[8192] = "";

/* Only the address is used, as a non-null handle; the value is never read. */
static int instance;
/* Static storage zeroes it, so every wait reports the libmpv event id 0, MPV_EVENT_NONE. */
static mpv_event no_event;

EXPORT mpv_handle* mpv_create(void) {
#ifdef FAKE_MPV_CREATE_FAILS
  return NULL;
#else
  return (mpv_handle*)&instance;
#endif
}

EXPORT int mpv_initialize(mpv_handle* ctx) {
  (void)ctx;
#ifdef FAKE_MPV_INIT_FAILS
  return MPV_ERROR_INVALID_PARAMETER;
#else
  return 0;
#endif
}

EXPORT int mpv_set_option_string(mpv_handle* ctx, const char* name, const char* data) {
  (void)ctx;
  size_t used = strlen(fake_mpv_options);
  /* The 2 counts '=' and '\n', and the strict < keeps room for the terminator. With 8180 bytes
     used, "ao"/"null" needs 8 and fits (8188 < 8192); an option that doesn't fit is dropped, yet 0
     is still returned. */
  size_t need = strlen(name) + strlen(data) + 2;
  if (used + need < sizeof fake_mpv_options) {
    strcat(fake_mpv_options, name);
    strcat(fake_mpv_options, "=");
    strcat(fake_mpv_options, data);
    strcat(fake_mpv_options, "\n");
  }
  return 0;
}

EXPORT int mpv_set_property_string(mpv_handle* ctx, const char* name, const char* data) {
  (void)ctx, (void)name, (void)data;
  return 0;
}
EXPORT int mpv_command(mpv_handle* ctx, const char** args) {
  (void)ctx, (void)args;
  return 0;
}
EXPORT int mpv_get_property(mpv_handle* ctx, const char* name, mpv_format format, void* data) {
  (void)ctx, (void)name, (void)format, (void)data;
  return MPV_ERROR_PROPERTY_NOT_FOUND;
}
EXPORT char* mpv_get_property_string(mpv_handle* ctx, const char* name) {
  (void)ctx, (void)name;
  return NULL;
}
EXPORT void mpv_free(void* data) { (void)data; }
EXPORT mpv_event* mpv_wait_event(mpv_handle* ctx, double timeout) {
  (void)ctx, (void)timeout;
  return &no_event;
}
EXPORT void mpv_set_wakeup_callback(mpv_handle* ctx, void (*cb)(void* d), void* d) { (void)ctx, (void)cb, (void)d; }
EXPORT const char* mpv_error_string(int error) {
  (void)error;
  return "fake error";
}
EXPORT void mpv_terminate_destroy(mpv_handle* ctx) {
  (void)ctx;
  ++fake_mpv_destroyed;
}
EXPORT int mpv_render_context_create(mpv_render_context** res, mpv_handle* mpv, mpv_render_param* params) {
  (void)mpv, (void)params;
  *res = NULL;
  /* Always fails with a null context. */
  return MPV_ERROR_NOT_IMPLEMENTED;
}
EXPORT void mpv_render_context_set_update_callback(mpv_render_context* ctx, mpv_render_update_fn cb, void* d) {
  (void)ctx, (void)cb, (void)d;
}
EXPORT int mpv_render_context_render(mpv_render_context* ctx, mpv_render_param* params) {
  (void)ctx, (void)params;
  return 0;
}
EXPORT void mpv_render_context_free(mpv_render_context* ctx) { (void)ctx; }
#ifndef FAKE_MPV_LACKS_RENDER_UPDATE
/* Left out of the FAKE_MPV_LACKS_RENDER_UPDATE build, so the loader reports this symbol as
   missing. */
EXPORT uint64_t mpv_render_context_update(mpv_render_context* ctx) {
  (void)ctx;
  return 0;
}
#endif
