#pragma once
// Counts the frames a window shows: each buffer swap of the program's software renderer reaches the X
// server as drawing into the window, which the server's Damage extension reports. Lets a test driving
// the window wait until the program has drawn after an input, instead of for a fixed time.
#include <chrono>

class FrameWatch {
 public:
  // Watches the window with X id `window` on $DISPLAY through a connection of its own.
  explicit FrameWatch(unsigned long window);
  ~FrameWatch();
  FrameWatch(const FrameWatch&) = delete;
  FrameWatch& operator=(const FrameWatch&) = delete;

  // Forgets the frames shown so far.
  void reset();
  // Waits until `frames` frames were shown since the last reset or wait; false when `limit` passed first
  // (a window with nothing to draw stays still, and without a window or a display every wait lasts its
  // limit).
  bool wait(int frames, std::chrono::milliseconds limit);

 private:
  int take_frames();

  struct _XDisplay* display_ = nullptr;
  unsigned long damage_ = 0;
  int event_base_ = 0;
};
