#include "support/headless_imgui.hpp"

#include <cstdint>

#include "ui/widgets/fonts.hpp"

namespace {

// One atlas for every headless context of the test program: baking the fonts takes seconds under the
// sanitizers. It lives until the program ends, so no context outlives it.
ImFontAtlas& shared_atlas() {
  static ImFontAtlas atlas;
  return atlas;
}

}  // namespace

HeadlessImGui::HeadlessImGui(ImVec2 display_size) {
  context_ = ImGui::CreateContext(&shared_atlas());
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.DisplaySize = display_size;
  io.DeltaTime = 1.0f / 60.0f;
  install_fonts(io);
  if (!io.Fonts->IsBuilt()) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);  // builds the atlas as a renderer would
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
  }
}

HeadlessImGui::~HeadlessImGui() { ImGui::DestroyContext(context_); }

void HeadlessImGui::frame(const std::function<void()>& body, float dt) {
  ImGui::GetIO().DeltaTime = dt;
  ImGui::NewFrame();
  body();
  ImGui::Render();
}

void HeadlessImGui::click(ImVec2 pos, const std::function<void()>& body) {
  ImGuiIO& io = ImGui::GetIO();
  io.MousePos = pos;
  io.MouseDown[0] = false;
  frame(body);
  io.MouseDown[0] = true;
  frame(body);
  io.MouseDown[0] = false;
  frame(body);
}

void HeadlessImGui::press_key(int key, const std::function<void()>& body) {
  ImGuiIO& io = ImGui::GetIO();
  io.KeysDown[key] = true;
  frame(body);
  io.KeysDown[key] = false;
  frame(body);
}
