#include "ui/widgets/theme.hpp"

#include <gtest/gtest.h>

#include "ui/widgets/palette.hpp"

namespace {

ImU32 u32(const ImVec4& colour) { return ImGui::ColorConvertFloat4ToU32(colour); }

}  // namespace

TEST(Theme, DarkVioletColoursFontsAndSizes) {
  ImGuiContext* context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(800, 600);
  ImGuiStyle& style = ImGui::GetStyle();
  apply_theme(io, style);

  EXPECT_EQ(u32(style.Colors[ImGuiCol_WindowBg]), palette::window_fill);
  EXPECT_EQ(u32(style.Colors[ImGuiCol_Button]), palette::raised_fill);
  EXPECT_EQ(u32(style.Colors[ImGuiCol_ButtonHovered]), palette::hover_fill);
  EXPECT_EQ(u32(style.Colors[ImGuiCol_ButtonActive]), palette::pressed_fill);
  EXPECT_EQ(u32(style.Colors[ImGuiCol_FrameBg]), palette::field_fill);
  EXPECT_EQ(u32(style.Colors[ImGuiCol_Text]), palette::icon);
  EXPECT_EQ(u32(style.Colors[ImGuiCol_TextSelectedBg]), palette::selection_fill);
  EXPECT_EQ(u32(style.Colors[ImGuiCol_TableRowBgAlt]), palette::window_fill);
  EXPECT_FLOAT_EQ(style.ItemSpacing.x, 8);
  EXPECT_FLOAT_EQ(style.ItemSpacing.y, 8);
  EXPECT_FLOAT_EQ(style.FramePadding.x, 12);
  EXPECT_FLOAT_EQ(style.ScrollbarSize, 8);
  EXPECT_FLOAT_EQ(style.WindowRounding, 14);
  EXPECT_FLOAT_EQ(style.PopupRounding, 10);
  EXPECT_FLOAT_EQ(style.FrameRounding, 8);
  EXPECT_EQ(bold_family(), FontFamily::Bold);

  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));

  // Buttons and fields are 30 px high at the body size, and keep their size when hovered or pressed.
  ImVec2 rest{}, hovered{}, pressed{};
  auto frame = [&](ImVec2* size) {
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::Begin("host");
    ImGui::SetCursorScreenPos(ImVec2(20, 40));
    ImGui::Button("\xF0\x9F\x93\x82  Manage playlists");
    *size = ImGui::GetItemRectSize();
    ImGui::End();
    ImGui::Render();
  };
  io.MousePos = ImVec2(-100, -100);
  frame(&rest);
  io.MousePos = ImVec2(30, 50);
  frame(&hovered);
  io.MouseDown[0] = true;
  frame(&pressed);
  EXPECT_FLOAT_EQ(rest.y, 30.0f);
  EXPECT_FLOAT_EQ(hovered.x, rest.x);
  EXPECT_FLOAT_EQ(pressed.x, rest.x);
  EXPECT_FLOAT_EQ(pressed.y, rest.y);
  EXPECT_EQ(ImGui::GetFont(), font(FontFamily::Proportional, kBodySize));
  EXPECT_NE(font(bold_family(), kBodySize)->FindGlyphNoFallback(0x1F4C2), nullptr);
  ImGui::DestroyContext(context);
}
