/*
 * Wraps ImGui's SliderScalar, pushing the raised fill as the frame colour for that one call and
 * popping it afterwards.
 */
#include "ui/widgets/slider.hpp"

#include "ui/widgets/palette.hpp"

bool slider(const char* id, ImGuiDataType type, void* value, const void* min, const void* max, const char* format,
            ImGuiSliderFlags flags) {
  ImGui::PushStyleColor(ImGuiCol_FrameBg, palette::raised_fill);
  const bool changed = ImGui::SliderScalar(id, type, value, min, max, format, flags);
  ImGui::PopStyleColor();
  return changed;
}
