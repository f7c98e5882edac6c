#pragma once
// The one text field: edits a std::string in place, so nothing typed or pasted is cut to a buffer.
#include <imgui.h>

#include <cstddef>
#include <string>

// A single-line field labelled `label` (ImGui label rules: "##id" hides it); `hint` shows while the
// text is empty. True when the text changed this frame.
bool text_field(const char* label, std::string& text, const char* hint = nullptr, ImGuiInputTextFlags flags = 0);

struct BoundedEdit {
  bool changed = false;  // the text changed this frame
  bool refused = false;  // a paste too long for the field was refused; the text is as it was
};

// The same field taking at most `longest` bytes: a typed character or a paste that would pass them is
// refused whole (a refused paste leaves the text and its selection as they were), so that a page
// pasted by mistake is never held, drawn or checked on every frame. A longer text given by the caller
// is shown as it is and can only be shortened.
BoundedEdit bounded_text_field(const char* label, std::string& text, size_t longest, const char* hint = nullptr,
                        ImGuiInputTextFlags flags = 0);
