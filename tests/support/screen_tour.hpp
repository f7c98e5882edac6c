#pragma once
// The screen tour's tools: the test variant of the program started in a private home whose data folder
// holds one active playlist on the fake provider, driven from outside the way a user would (a click at
// a point of the window, a key, typed text through the X server), with one screenshot kept per screen
// and what is expected at fixed points of it.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/model.hpp"
#include "support/fake_provider.hpp"
#include "support/frame_watch.hpp"
#include "support/program_runner.hpp"
#include "support/temp_home.hpp"

// A colour expected (or not expected) at a point of the window, in window coordinates.
struct PixelCheck {
  int x = 0, y = 0;
  std::string rgb;      // "r,g,b" in 0-255, as `pixel_at` gives it
  bool equal = true;    // false: any colour but `rgb`
  std::string what;     // what the point shows, for the failure message
};

inline PixelCheck colour_at(int x, int y, std::string rgb, std::string what) {
  return PixelCheck{x, y, std::move(rgb), true, std::move(what)};
}
inline PixelCheck not_colour_at(int x, int y, std::string rgb, std::string what) {
  return PixelCheck{x, y, std::move(rgb), false, std::move(what)};
}

// "r,g,b" of a palette colour written 0xRRGGBB.
std::string rgb_text(unsigned hex);

// Where the tour keeps its screenshots: screen-tour/ in the build folder.
std::filesystem::path screen_tour_dir();

struct Store;

class ScreenTour {
 public:
  // A private home with one active provider playlist (id 1) on `provider`, then the program started
  // there. `arrange` may add to the library before it is written (history, favourites, settings).
  explicit ScreenTour(const fake::Provider& provider, const std::function<void(Store&)>& arrange = {});
  // A private home whose data folder holds `library` (no playlist at all, say), then the program with
  // `env` added to its environment (its pairing service's address, say).
  explicit ScreenTour(const Store& library, const std::map<std::string, std::string>& env = {});
  ~ScreenTour();
  ScreenTour(const ScreenTour&) = delete;
  ScreenTour& operator=(const ScreenTour&) = delete;

  // Waits until the window is mapped; false when it never came.
  bool wait_for_window(std::chrono::seconds timeout);
  // Waits until the active playlist's catalogue has been loaded and cached.
  bool wait_for_catalogue(std::chrono::seconds timeout);
  // Waits until the program has drawn no frame for `quiet`: it has done what it had to and waits for
  // input or a timer. False when it still drew after `limit`.
  bool wait_until_still(std::chrono::milliseconds quiet, std::chrono::seconds limit);
  // True while the program has not exited.
  bool running();
  // Sends `signal` and waits for the exit: the exit status, or none on a time-out or a crash.
  std::optional<int> stop(int signal, std::chrono::seconds timeout);

  // A left click at window point (x, y): the pointer moves there, the button is held for a few frames.
  void click_at(int x, int y);
  // A right click at window point (x, y), the pointer left there.
  void right_click_at(int x, int y);
  // Presses the left button at window point (x0, y0), moves to (x1, y1) and lets go there.
  void drag(int x0, int y0, int x1, int y1);
  // Makes the window's inside `width` x `height`.
  void resize(int width, int height);
  // Moves the pointer to window point (x, y), out of the way of what a screenshot should show.
  void move_to(int x, int y);
  // Turns the mouse wheel `clicks` notches down (up when negative) with the pointer at window point (x, y).
  void scroll_at(int x, int y, int clicks);
  // A key or chord in xdotool's names ("Down", "Return", "ctrl+f"), held for a few frames.
  void press_key(const std::string& keys);
  void type_text(const std::string& text);

  // Takes screenshots of the window until every check holds or `timeout` passes (frames may still be
  // on their way), keeps the last one as screen-tour/{name}.png and returns the checks that failed,
  // each as a message. A shot that could not be taken is a failure too.
  std::vector<std::string> look(const std::string& name, const std::vector<PixelCheck>& checks,
                                std::chrono::seconds timeout);

  const std::filesystem::path& home() const { return home_.path(); }

 private:
  void xdotool(std::vector<std::string> args);
  void press_at(int x, int y, const std::string& button);  // X button 1 (left) or 3 (right)
  void bring_to_front();
  // Sends an input through xdotool, then waits until the program has drawn the frames that follow it,
  // at most `limit`.
  void send(std::vector<std::string> args, std::chrono::milliseconds limit);

  TempHome home_;
  std::unique_ptr<ProgramRunner> program_;
  std::string window_;
  std::unique_ptr<FrameWatch> frames_;
};
