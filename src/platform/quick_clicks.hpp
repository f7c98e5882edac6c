#pragma once
// Shows every press and release of a mouse button to the toolkit, one change per frame. The toolkit
// reads the buttons as states once per frame, and its window backend holds a press that came since the
// last frame down for that frame, but several changes within one event wait (a double click while a
// slow frame was drawn) come out as a single press. Double clicks are told by when the presses arrived,
// not by when their frames ran, so a slow frame does not break one up.
#include <array>
#include <deque>
#include <functional>
#include <optional>

struct ImGuiIO;

class QuickClicks {
 public:
  // Called for every press and release, with the time it arrived in seconds.
  void note(int button, bool pressed, double time);

  // Called after the window backend has set the buttons for a frame and before the frame starts.
  // `is_down` tells whether a button is physically down now.
  void before_frame(ImGuiIO& io, const std::function<bool(int)>& is_down);

  // Some press or release still waits for a frame of its own.
  bool pending() const;

 private:
  static constexpr int kButtons = 5;
  struct Change {
    bool pressed;
    double time;
  };
  void show_press(ImGuiIO& io, int button, double time);

  std::array<std::deque<Change>, kButtons> waiting_;
  std::array<bool, kButtons> shown_{};                    // down in the last frame
  std::array<std::optional<double>, kButtons> last_press_;  // when the last press shown arrived
};
