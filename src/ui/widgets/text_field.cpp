#include "ui/widgets/text_field.hpp"

#include <imgui_stdlib.h>

bool text_field(const char* label, std::string& text, const char* hint, ImGuiInputTextFlags flags) {
  if (hint) return ImGui::InputTextWithHint(label, hint, &text, flags);
  return ImGui::InputText(label, &text, flags);
}
