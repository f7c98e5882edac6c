/*
 * Draws a caption and a value inside a frame through show_frame, then lays an invisible click area
 * over the frame's whole rectangle, so the padding responds as well as the labels. The caller acts
 * on the returned Response.
 */
#include "ui/widgets/copy_chip.hpp"

#include <imgui_internal.h>

#include "ui/widgets/card_frame.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"

namespace {

void copy_chip_text(std::string_view caption, std::string_view value) {
  label(caption, TextStyle{11, palette::muted_text, FontFamily::Bold});
  label(value, TextStyle{26, palette::accent, FontFamily::Bold});
}

FrameRect copy_chip_frame(std::string_view caption, std::string_view value) {
  FrameLook look;
  look.margin_x = 16;
  look.margin_y = 8;
  look.fill = palette::field_fill;
  look.outline = palette::stroke;
  look.rounding = 10;
  return show_frame(look, [&] {
    // Zero vertical item spacing stacks the caption tight above the value; the horizontal spacing
    // keeps the style's value.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0));
    copy_chip_text(caption, value);
    ImGui::PopStyleVar();
  });
}

}  // namespace

Response copy_chip(std::string_view caption, std::string_view value) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (window->SkipItems) return {};
  // Scoping by the caption keeps the fixed "chip" ID apart between chips whose captions differ.
  ImGui::PushID(caption.data(), caption.data() + caption.size());
  const FrameRect rect = copy_chip_frame(caption, value);
  const Response response = click_area_over(ImGui::GetID("chip"), rect.min, rect.max);
  hover_text("Click to copy");
  ImGui::PopID();
  return response;
}
