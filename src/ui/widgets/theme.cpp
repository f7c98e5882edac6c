/*
 * Gives the window its dark look on an ImGuiStyle. apply_theme installs the fonts, then the
 * colours, then the spacing and rounding. The colours start from ImGui's own dark preset and
 * override most slots with palette colours. Slots left unset keep the preset's value.
 */
#include "ui/widgets/theme.hpp"

#include "ui/widgets/palette.hpp"

namespace {

// StyleColorsDark resets every colour first, so each call discards any colour changes made to
// `style` since the last one. Any slot not assigned below keeps the preset's value.
void apply_dark_colours(ImGuiStyle& style) {
  ImGui::StyleColorsDark(&style);
  ImVec4* c = style.Colors;
  using palette::vec4;
  c[ImGuiCol_Text] = vec4(palette::icon);  // the default colour of plain labels
  c[ImGuiCol_TextDisabled] = vec4(palette::muted_text);
  c[ImGuiCol_WindowBg] = vec4(palette::window_fill);
  // A transparent child background lets child regions show the fill of the window around them.
  c[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_PopupBg] = vec4(palette::window_fill);
  c[ImGuiCol_Border] = vec4(palette::stroke);
  c[ImGuiCol_BorderShadow] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_FrameBg] = vec4(palette::field_fill);
  c[ImGuiCol_FrameBgHovered] = vec4(palette::hover_fill);
  c[ImGuiCol_FrameBgActive] = vec4(palette::pressed_fill);
  c[ImGuiCol_TitleBg] = vec4(palette::window_fill);
  c[ImGuiCol_TitleBgActive] = vec4(palette::window_fill);
  c[ImGuiCol_TitleBgCollapsed] = vec4(palette::window_fill);
  c[ImGuiCol_MenuBarBg] = vec4(palette::panel_fill);
  c[ImGuiCol_ScrollbarBg] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_ScrollbarGrab] = vec4(palette::raised_fill);
  c[ImGuiCol_ScrollbarGrabHovered] = vec4(palette::hover_fill);
  c[ImGuiCol_ScrollbarGrabActive] = vec4(palette::pressed_fill);
  c[ImGuiCol_CheckMark] = vec4(palette::text);
  c[ImGuiCol_SliderGrab] = vec4(palette::button);
  c[ImGuiCol_SliderGrabActive] = vec4(palette::accent);
  c[ImGuiCol_Button] = vec4(palette::raised_fill);
  c[ImGuiCol_ButtonHovered] = vec4(palette::hover_fill);
  c[ImGuiCol_ButtonActive] = vec4(palette::pressed_fill);
  c[ImGuiCol_Header] = vec4(palette::highlight_fill);
  c[ImGuiCol_HeaderHovered] = vec4(palette::hover_fill);
  c[ImGuiCol_HeaderActive] = vec4(palette::pressed_fill);
  c[ImGuiCol_Separator] = vec4(palette::stroke);
  c[ImGuiCol_SeparatorHovered] = vec4(palette::hover_stroke);
  c[ImGuiCol_SeparatorActive] = vec4(palette::button);
  // The resize grips are drawn fully transparent in every state, so no grip is painted in a
  // window's corner.
  c[ImGuiCol_ResizeGrip] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_ResizeGripHovered] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_ResizeGripActive] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_Tab] = vec4(palette::raised_fill);
  c[ImGuiCol_TabHovered] = vec4(palette::hover_fill);
  c[ImGuiCol_TabActive] = vec4(palette::selection_fill);
  c[ImGuiCol_TabUnfocused] = vec4(palette::raised_fill);
  c[ImGuiCol_TabUnfocusedActive] = vec4(palette::highlight_fill);
  c[ImGuiCol_PlotHistogram] = vec4(palette::button);
  c[ImGuiCol_TableHeaderBg] = vec4(palette::window_fill);
  c[ImGuiCol_TableBorderStrong] = vec4(palette::stroke);
  c[ImGuiCol_TableBorderLight] = vec4(palette::stroke);
  c[ImGuiCol_TableRowBg] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_TableRowBgAlt] = vec4(palette::window_fill);  // the faint background of striped rows
  c[ImGuiCol_TextSelectedBg] = vec4(palette::selection_fill);
  c[ImGuiCol_ModalWindowDimBg] = vec4(palette::rgb(0x000000, 170));
  c[ImGuiCol_NavHighlight] = vec4(palette::accent);
}

}  // namespace

// Only sizes and rounding are set here, so it can run apart from the colours.
void apply_style_settings(ImGuiStyle& style) {
  style.ItemSpacing = ImVec2(8, 8);
  style.ItemInnerSpacing = ImVec2(8, 8);
  // Buttons keep 12 px at the sides; the height of buttons and fields is at least 30 px at 14 px text.
  style.FramePadding = ImVec2(12, (30.0f - kBodySize) / 2.0f);
  style.ScrollbarSize = 8;
  // A rounding of half the 8 px scroll bar width gives the grab fully round ends.
  style.ScrollbarRounding = 4;
  style.FrameRounding = 8;
  style.GrabRounding = 8;
  style.ChildRounding = 8;
  style.TabRounding = 8;
  style.WindowRounding = 14;
  style.PopupRounding = 10;
  style.WindowBorderSize = 1;
  style.PopupBorderSize = 1;
  style.ChildBorderSize = 0;
  style.FrameBorderSize = 0;
  style.GrabMinSize = 12;
}

void apply_theme(ImGuiIO& io, ImGuiStyle& style) {
  install_fonts(io);
  apply_dark_colours(style);
  apply_style_settings(style);
}
