#include "platform/quick_keys.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>

#include <algorithm>

namespace {

bool contains(const std::vector<int>& keys, int key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }

bool valid_key(int key) { return key >= 0 && key < IM_ARRAYSIZE(ImGuiIO::KeysDown); }

// The toolkit's backend derives the modifier flags from the down array in its key handler; a latched
// key changes the array after that, so the flags are derived again.
void derive_modifiers(ImGuiIO& io) {
  io.KeyCtrl = io.KeysDown[GLFW_KEY_LEFT_CONTROL] || io.KeysDown[GLFW_KEY_RIGHT_CONTROL];
  io.KeyShift = io.KeysDown[GLFW_KEY_LEFT_SHIFT] || io.KeysDown[GLFW_KEY_RIGHT_SHIFT];
  io.KeyAlt = io.KeysDown[GLFW_KEY_LEFT_ALT] || io.KeysDown[GLFW_KEY_RIGHT_ALT];
  io.KeySuper = io.KeysDown[GLFW_KEY_LEFT_SUPER] || io.KeysDown[GLFW_KEY_RIGHT_SUPER];
}

}  // namespace

void QuickKeys::note(int key, bool pressed) {
  if (!valid_key(key)) return;
  if (pressed) {
    if (!contains(pressed_, key)) pressed_.push_back(key);
  } else if (contains(pressed_, key) && !contains(tapped_, key)) {
    tapped_.push_back(key);
  }
}

void QuickKeys::before_frame(ImGuiIO& io, const std::function<bool(int)>& is_down) {
  for (int key : held_) io.KeysDown[key] = is_down(key);
  held_.clear();
  for (int key : tapped_) {
    if (io.KeysDown[key]) continue;  // pressed again after the tap: it is down anyway
    io.KeysDown[key] = true;
    held_.push_back(key);
  }
  tapped_.clear();
  pressed_.clear();
  derive_modifiers(io);
}
