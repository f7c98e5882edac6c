/*
 * Opens a second X connection to the program's window, asks the Damage extension for reports on
 * it, and counts each report as one frame. reset drains what is already queued. wait keeps
 * draining until enough frames arrive or the limit passes, sleeping in poll on the connection's
 * socket between checks. Without a window id, a display or the extension, display_ stays null and
 * every wait only sleeps for its limit.
 */
#include "support/frame_watch.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <thread>

FrameWatch::FrameWatch(unsigned long window) {
  if (window == 0) return;
  display_ = XOpenDisplay(nullptr);
  if (!display_) return;
  int error_base = 0;
  // event_base_ receives the extension's first event number, which take_frames adds to
  // XDamageNotify to recognise its events.
  if (!XDamageQueryExtension(display_, &event_base_, &error_base)) {
    XCloseDisplay(display_);
    display_ = nullptr;
    return;
  }
  // One event per frame: the damage is cleared as each event is read.
  damage_ = XDamageCreate(display_, static_cast<Drawable>(window), XDamageReportNonEmpty);
  // XSync waits until the server has processed the damage request, so drawing done after the
  // constructor returns is reported.
  XSync(display_, False);
}

FrameWatch::~FrameWatch() {
  if (!display_) return;
  XDamageDestroy(display_, damage_);
  XCloseDisplay(display_);
}

int FrameWatch::take_frames() {
  int frames = 0;
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == event_base_ + XDamageNotify) {
      // Subtracting all damage re-arms the NonEmpty report, so the next drawing produces a new
      // event.
      XDamageSubtract(display_, damage_, None, None);
      ++frames;
    }
  }
  return frames;
}

void FrameWatch::reset() {
  if (!display_) return;
  // The sync brings events the server already sent into the queue before they are drained and
  // forgotten.
  XSync(display_, False);
  take_frames();
}

bool FrameWatch::wait(int frames, std::chrono::milliseconds limit) {
  if (!display_) {
    std::this_thread::sleep_for(limit);
    return false;
  }
  const auto until = std::chrono::steady_clock::now() + limit;
  int seen = 0;
  for (;;) {
    seen += take_frames();
    if (seen >= frames) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    XFlush(display_);
    pollfd ready{ConnectionNumber(display_), POLLIN, 0};
    // poll wakes on new data from the server or when the time left runs out, whichever is first.
    poll(&ready, 1, static_cast<int>(left.count()));
  }
}
