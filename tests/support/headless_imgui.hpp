#pragma once
// An ImGui context without a window: display size set, the program's fonts in a built atlas, and frames
// driven with synthetic input through io.MousePos, io.MouseDown and io.KeysDown.
#include <imgui.h>

#include <functional>

class HeadlessImGui {
 public:
  explicit HeadlessImGui(ImVec2 display_size = ImVec2(1280, 740));
  ~HeadlessImGui();
  HeadlessImGui(const HeadlessImGui&) = delete;
  HeadlessImGui& operator=(const HeadlessImGui&) = delete;

  // Runs one frame: NewFrame, `body`, Render. Time advances by `dt` seconds.
  void frame(const std::function<void()>& body, float dt = 1.0f / 60.0f);

  // Moves the pointer to `pos`, presses and releases the left button over three frames of `body`.
  void click(ImVec2 pos, const std::function<void()>& body);

  // Presses and releases `key` (an index into io.KeysDown) over two frames of `body`.
  void press_key(int key, const std::function<void()>& body);

  ImGuiIO& io() { return ImGui::GetIO(); }

 private:
  ImGuiContext* context_ = nullptr;
};
