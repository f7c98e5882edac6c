#include "ui/widgets/text_field.hpp"

#include <imgui_stdlib.h>

#include <algorithm>
#include <cstring>

bool text_field(const char* label, std::string& text, const char* hint, ImGuiInputTextFlags flags) {
  if (hint) return ImGui::InputTextWithHint(label, hint, &text, flags);
  return ImGui::InputText(label, &text, flags);
}

bool bounded_text_field(const char* label, std::string& text, size_t longest, const char* hint,
                        ImGuiInputTextFlags flags) {
  // The field edits the string's own bytes in a buffer of fixed size, which ImGui never grows: it
  // refuses any insertion that would not fit.
  const size_t length = text.size();
  const size_t capacity = std::max(longest, length) + 1;
  text.resize(capacity, '\0');
  flags &= ~ImGuiInputTextFlags_CallbackResize;
  const bool changed = hint ? ImGui::InputTextWithHint(label, hint, text.data(), capacity, flags)
                            : ImGui::InputText(label, text.data(), capacity, flags);
  text.resize(changed ? std::strlen(text.c_str()) : length);
  return changed;
}
