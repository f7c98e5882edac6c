#include "platform/quick_clicks.hpp"

#include <imgui.h>

#include <algorithm>

namespace {

// The toolkit counts a press as the next of a series when it comes within the double-click time of the
// one before (and near it). Its own clock is the frames', so the press's series is settled here: a
// previous press time far behind the frame ends the series, one ahead of it continues the series.
constexpr double kFarAway = 1e6;

}  // namespace

void QuickClicks::note(int button, bool pressed, double time) {
  if (button < 0 || button >= kButtons) return;
  waiting_[button].push_back(Change{pressed, time});
}

void QuickClicks::before_frame(ImGuiIO& io, const std::function<bool(int)>& is_down) {
  static_assert(IM_ARRAYSIZE(ImGuiIO::MouseDown) >= kButtons);
  for (int button = 0; button < kButtons; ++button) {
    std::deque<Change>& waiting = waiting_[button];
    // A change that repeats what the last frame showed carries nothing new.
    while (!waiting.empty() && waiting.front().pressed == shown_[button]) waiting.pop_front();
    if (waiting.empty()) {
      shown_[button] = is_down(button);
    } else {
      const Change change = waiting.front();
      waiting.pop_front();
      shown_[button] = change.pressed;
      if (change.pressed) show_press(io, button, change.time);
    }
    io.MouseDown[button] = shown_[button];
  }
}

bool QuickClicks::pending() const {
  return std::any_of(waiting_.begin(), waiting_.end(), [](const std::deque<Change>& w) { return !w.empty(); });
}

void QuickClicks::show_press(ImGuiIO& io, int button, double time) {
  const bool continues = last_press_[button] && time - *last_press_[button] < io.MouseDoubleClickTime;
  io.MouseClickedTime[button] = ImGui::GetTime() + (continues ? kFarAway : -kFarAway);
  last_press_[button] = time;
}
