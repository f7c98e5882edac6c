/*
 * Applies the theme to a fresh ImGui context and checks its colours, spacing and rounding. It then
 * builds the font atlas and runs three frames with one button, first at rest, then hovered, then
 * pressed, to check that the button keeps its size. Finally it checks that the current font is the
 * 14 px proportional one and that the bold 14 px font has a glyph for code point 0x1F4C2.
 */
#include "ui/widgets/theme.hpp"

#include <gtest/gtest.h>

namespace {

ImU32 u32(const ImVec4& colour) { return ImGui::ColorConvertFloat4ToU32(colour); }

// Splits 0xRRGGBB into channels with full alpha; for example, opaque(0x0000ff) gives red 0, green
// 0 and blue 255.
ImU32 opaque(unsigned hex) { return IM_COL32((hex >> 16) & 0xff, (hex >> 8) & 0xff, hex & 0xff, 255); }

}  // namespace

TEST(Theme, DarkVioletColoursFontsAndSizes) {
  ImGuiContext* context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // With no ini file, no window settings are read from or written to disk.
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(800, 600);
  ImGuiStyle& style = ImGui::GetStyle();
  apply_theme(io, style);

  EXPECT_EQ(u32(style.Colors[ImGuiCol_WindowBg]), opaque(0x140d28));
  EXPECT_EQ(u32(style.Colors[ImGuiCol_Button]), opaque(0x1f1437));
  EXPECT_EQ(u32(style.Colors[ImGuiCol_ButtonHovered]), opaque(0x2c1e4c));
  EXPECT_EQ(u32(style.Colors[ImGuiCol_ButtonActive]), opaque(0x382460));
  EXPECT_EQ(u32(style.Colors[ImGuiCol_FrameBg]), opaque(0x110a23));
  EXPECT_EQ(u32(style.Colors[ImGuiCol_Text]), opaque(0xdad2ec));
  EXPECT_EQ(u32(style.Colors[ImGuiCol_TextSelectedBg]), opaque(0x5c28be));
  EXPECT_EQ(u32(style.Colors[ImGuiCol_TableRowBgAlt]), opaque(0x140d28));
  EXPECT_FLOAT_EQ(style.ItemSpacing.x, 8);
  EXPECT_FLOAT_EQ(style.ItemSpacing.y, 8);
  EXPECT_FLOAT_EQ(style.FramePadding.x, 12);
  EXPECT_FLOAT_EQ(style.ScrollbarSize, 8);
  EXPECT_FLOAT_EQ(style.WindowRounding, 14);
  EXPECT_FLOAT_EQ(style.PopupRounding, 10);
  EXPECT_FLOAT_EQ(style.FrameRounding, 8);

  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  // The atlas is built and given a texture id before NewFrame. The id 1 is only a non-null value,
  // since no real backend draws here.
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
  // The point 30, 50 lies inside the button placed at 20, 40, so this frame hovers it; holding the
  // left button in the next frame makes it active.
  io.MousePos = ImVec2(30, 50);
  frame(&hovered);
  io.MouseDown[0] = true;
  frame(&pressed);
  EXPECT_FLOAT_EQ(rest.y, 30.0f);
  EXPECT_FLOAT_EQ(hovered.x, rest.x);
  EXPECT_FLOAT_EQ(pressed.x, rest.x);
  EXPECT_FLOAT_EQ(pressed.y, rest.y);
  EXPECT_EQ(ImGui::GetFont(), font(FontFamily::Proportional, 14));
  EXPECT_NE(font(FontFamily::Bold, 14)->FindGlyphNoFallback(0x1F4C2), nullptr);
  ImGui::DestroyContext(context);
}
