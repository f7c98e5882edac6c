#pragma once
// Keeps a key that was pressed and released between two frames down for one frame. The toolkit reads
// the keyboard as a "down" array once per frame, so a quick tap (or a key sent by another program) that
// arrives within one event wait would otherwise never be seen. Mouse buttons have theirs in QuickClicks.
#include <functional>
#include <vector>

struct ImGuiIO;

class QuickKeys {
 public:
  // Called for every press and release, before the toolkit's own key handler.
  void note(int key, bool pressed);

  // Called before a frame starts. `is_down` tells whether a key is physically down now.
  void before_frame(ImGuiIO& io, const std::function<bool(int)>& is_down);

 private:
  std::vector<int> pressed_;  // pressed since the last frame
  std::vector<int> tapped_;   // pressed and released since the last frame
  std::vector<int> held_;     // kept down by the latch in the last frame
};
