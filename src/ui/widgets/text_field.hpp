#pragma once
// The one text field: edits a std::string in place, so nothing typed or pasted is cut to a buffer.
#include <imgui.h>

#include <string>

// A single-line field labelled `label` (ImGui label rules: "##id" hides it); `hint` shows while the
// text is empty. True when the text changed this frame.
bool text_field(const char* label, std::string& text, const char* hint = nullptr, ImGuiInputTextFlags flags = 0);
