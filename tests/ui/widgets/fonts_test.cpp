#include "ui/widgets/fonts.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <iterator>
#include <span>

#include "platform/embedded.hpp"
#include "support/headless_imgui.hpp"
#include "ui/widgets/text_galley.hpp"

namespace {

bool in_atlas(const ImFontAtlas& atlas, const ImFont* face) {
  return std::find(atlas.Fonts.begin(), atlas.Fonts.end(), face) != atlas.Fonts.end();
}

}  // namespace

TEST(Fonts, SymbolsBeyondSixteenBitsAreInTheAtlas) {
  HeadlessImGui gui;
  for (ImWchar glyph : {ImWchar(0x1F4CB) /* 📋 */, ImWchar(0x1F3E0) /* 🏠 */, ImWchar(0x2B50) /* ⭐ */,
                        ImWchar(0x25B6) /* ▶ */, ImWchar(0x2026) /* … */, ImWchar(0x201C) /* “ */}) {
    for (FontFamily family : {FontFamily::Proportional, FontFamily::Bold}) {
      const ImFontGlyph* found = font(family, kBodySize)->FindGlyphNoFallback(glyph);
      ASSERT_NE(found, nullptr) << "U+" << std::hex << static_cast<unsigned>(glyph);
      EXPECT_GT(found->X1 - found->X0, 0.0f);
    }
  }
}

TEST(Fonts, SizesAndFamiliesAreDistinct) {
  HeadlessImGui gui;
  EXPECT_EQ(font(FontFamily::Proportional, kBodySize)->FontSize, kBodySize);
  EXPECT_EQ(font(FontFamily::Proportional, kHeadingSize)->FontSize, kHeadingSize);
  EXPECT_EQ(font(FontFamily::Bold, 11)->FontSize, 11);
  EXPECT_EQ(font(FontFamily::Proportional, 13.5f)->FontSize, 13.5f);
  EXPECT_EQ(font(FontFamily::Monospace, kMonospaceSize)->FontSize, kMonospaceSize);
  EXPECT_NE(font(FontFamily::Bold, kBodySize), font(FontFamily::Proportional, kBodySize));
  EXPECT_EQ(ImGui::GetIO().FontDefault, font(FontFamily::Proportional, kBodySize));
}

TEST(Fonts, TheAtlasReadsTheProgramsFaceBytesWithoutCopies) {
  HeadlessImGui gui;
  const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  ASSERT_FALSE(atlas.ConfigData.empty());
  const std::span<const unsigned char> faces[] = {embedded::font_regular(), embedded::font_bold(),
                                                  embedded::font_mono(), embedded::font_symbols()};
  for (const ImFontConfig& config : atlas.ConfigData) {
    EXPECT_FALSE(config.FontDataOwnedByAtlas) << config.Name;
    const bool one_of_the_faces = std::any_of(std::begin(faces), std::end(faces), [&](auto face) {
      return config.FontData == face.data() && config.FontDataSize == static_cast<int>(face.size());
    });
    EXPECT_TRUE(one_of_the_faces) << config.Name;
  }
}

// The fonts die with their context's atlas: the next context gets the fonts of its own atlas, or ImGui's
// default font when it has none of the program's, never a font of the context before.
TEST(Fonts, ContextsOneAfterTheOtherEachGetTheirOwnAtlassFonts) {
  ImGuiContext* first = ImGui::CreateContext();
  install_fonts(ImGui::GetIO());
  ImGui::DestroyContext(first);

  ImGuiContext* second = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  install_fonts(io);
  for (FontFamily family : {FontFamily::Proportional, FontFamily::Bold, FontFamily::Monospace}) {
    EXPECT_TRUE(in_atlas(*io.Fonts, font(family, kBodySize)));
  }
  EXPECT_EQ(io.FontDefault, font(FontFamily::Proportional, kBodySize));
  ImGui::DestroyContext(second);

  ImGuiContext* plain = ImGui::CreateContext();
  ImGuiIO& plain_io = ImGui::GetIO();
  plain_io.IniFilename = nullptr;
  plain_io.DisplaySize = ImVec2(320, 200);
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  plain_io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
  plain_io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
  ImGui::NewFrame();
  EXPECT_EQ(font(FontFamily::Bold, kBodySize), ImGui::GetFont());
  auto galley = text_galley("Live TV", kBodySize, IM_COL32_WHITE, 200, 1);
  EXPECT_EQ(galley->font, ImGui::GetFont());
  EXPECT_GT(galley->size.x, 0.0f);
  ImGui::Render();
  ImGui::DestroyContext(plain);
}

TEST(Fonts, ContextsSharingAnAtlasShareItsFontsAddedOnce) {
  ImFontAtlas atlas;
  ImGuiContext* first = ImGui::CreateContext(&atlas);
  install_fonts(ImGui::GetIO());
  const int faces = atlas.ConfigData.Size;
  ImFont* body = font(FontFamily::Proportional, kBodySize);
  ImGuiContext* second = ImGui::CreateContext(&atlas);
  install_fonts(ImGui::GetIO());
  EXPECT_EQ(atlas.ConfigData.Size, faces);
  EXPECT_EQ(font(FontFamily::Proportional, kBodySize), body);
  EXPECT_EQ(ImGui::GetIO().FontDefault, body);
  ImGui::DestroyContext(second);
  ImGui::DestroyContext(first);
}

TEST(HeadlessImGuiFixture, SeesAButtonClick) {
  HeadlessImGui gui;
  int clicks = 0;
  auto body = [&]() {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(300, 200));
    ImGui::Begin("test", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::SetCursorPos(ImVec2(20, 20));
    if (ImGui::Button("📋  Copy link", ImVec2(160, 30))) ++clicks;
    ImGui::End();
  };
  gui.frame(body);
  gui.click(ImVec2(40, 30), body);
  EXPECT_EQ(clicks, 1);
  gui.click(ImVec2(250, 150), body);  // outside the button
  EXPECT_EQ(clicks, 1);
}
