// The storage of the calling thread's current Dear ImGui context (imgui_config.h).
#include <imgui.h>

__thread ImGuiContext* kaldora_imgui_context = nullptr;
