#include "ui/widgets/fonts.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <iterator>
#include <span>

#include "platform/embedded.hpp"
#include "support/headless_imgui.hpp"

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
