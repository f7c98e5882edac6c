#pragma once
// A slider whose track at rest has the raised fill of every interactive widget (the theme's frame fill
// is the text fields' sunken one, which cannot be told from a panel's fill).
#include <imgui.h>

// ImGui's `SliderScalar` with the same arguments; true while the value changes. `format` is the shown
// value text, read as a format: a caller that shows outside text escapes its '%'.
bool slider(const char* id, ImGuiDataType type, void* value, const void* min, const void* max, const char* format,
            ImGuiSliderFlags flags);
