/*
 * Tests the font setup under HeadlessImGui. It checks that symbols are baked and reachable through
 * font(), and that emoji above U+FFFF keep each font's per-code-point tables at no more than
 * 0x10000 entries while text measuring and wrapping still use the emoji's own advances. It checks
 * that each family and size resolves to its own font, and that atlas entries point at the embedded
 * face bytes without owning them. Two tests create contexts by hand: font() must follow the
 * current context's atlas and fall back to ImGui's current font when that atlas lacks the
 * program's faces, and a shared atlas must receive its faces only once.
 */
#include "ui/widgets/fonts.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <iterator>
#include <span>
#include <string>

#include "platform/embedded.hpp"
#include "support/headless_imgui.hpp"
#include "ui/widgets/text_galley.hpp"

namespace {

bool in_atlas(const ImFontAtlas& atlas, const ImFont* face) {
  // Linear search of the atlas's font list; true only when this exact ImFont pointer is in it.
  return std::find(atlas.Fonts.begin(), atlas.Fonts.end(), face) != atlas.Fonts.end();
}

}  // namespace

TEST(Fonts, SymbolsBeyondSixteenBitsAreInTheAtlas) {
  HeadlessImGui gui;
  for (ImWchar glyph : {ImWchar(0x1F4CB) /* 📋 */, ImWchar(0x1F3E0) /* 🏠 */, ImWchar(0x2B50) /* ⭐ */,
                        ImWchar(0x25B6) /* ▶ */, ImWchar(0x2026) /* … */, ImWchar(0x201C) /* “ */}) {
    // Each symbol is looked up in both the regular and the bold font at body size.
    for (FontFamily family : {FontFamily::Proportional, FontFamily::Bold}) {
      const ImFontGlyph* found = font(family, kBodySize)->FindGlyphNoFallback(glyph);
      ASSERT_NE(found, nullptr) << "U+" << std::hex << static_cast<unsigned>(glyph);
      // The glyph must have positive width; a zero-width glyph would be found yet draw nothing.
      EXPECT_GT(found->X1 - found->X0, 0.0f);
    }
  }
}

// Each baked size holds a few emoji above U+FFFF; they must not stretch its flat glyph index (8 bytes a
// code point) past the characters below them, while text draws and measures them as before.
TEST(Fonts, EmojiBeyondSixteenBitsLeaveTheGlyphIndexSmall) {
  HeadlessImGui gui;
  const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  for (const ImFont* baked : atlas.Fonts) {
    // IndexLookup and IndexAdvanceX are ImGui's per-code-point tables. Capping them at 0x10000
    // entries keeps emoji out of them, and the two tables must stay the same length.
    EXPECT_LE(baked->IndexLookup.Size, 0x10000) << baked->GetDebugName();
    EXPECT_EQ(baked->IndexAdvanceX.Size, baked->IndexLookup.Size) << baked->GetDebugName();
  }
  ImFont* body = font(FontFamily::Proportional, kBodySize);
  const ImFontGlyph* house = body->FindGlyphNoFallback(0x1F3E0);  // 🏠
  const ImFontGlyph* bin = body->FindGlyphNoFallback(0x1F5D1);    // 🗑, the highest
  ASSERT_NE(house, nullptr);
  ASSERT_NE(bin, nullptr);
  EXPECT_EQ(house->Codepoint, 0x1F3E0u);
  // FindGlyph returns the same glyph object as the lookup without fallback, and char_advance
  // reports that glyph's own advance, which differs from the fallback's.
  EXPECT_EQ(body->FindGlyph(0x1F3E0), house);
  EXPECT_EQ(char_advance(body, 0x1F3E0), house->AdvanceX);
  EXPECT_NE(house->AdvanceX, body->FallbackAdvanceX);
  // A character the fonts lack, beside the emoji or far beyond them, gets the fallback glyph.
  for (ImWchar missing : {ImWchar(0x1F600), ImWchar(0x1F3DF), ImWchar(0x20000), ImWchar(0x10FFFF)}) {
    EXPECT_EQ(body->FindGlyphNoFallback(missing), nullptr) << std::hex << static_cast<unsigned>(missing);
    EXPECT_EQ(body->FindGlyph(missing), body->FallbackGlyph);
    EXPECT_EQ(char_advance(body, missing), body->FallbackAdvanceX);
  }
  // Measured, wrapped and laid out with the emoji's own widths.
  const std::string text = "\xF0\x9F\x8F\xA0\xF0\x9F\x97\x91 Home";  // 🏠🗑 Home
  // The expected width is the house advance plus the bin advance plus a space plus the width of
  // "Home", so each emoji contributes its own advance.
  const float expected = house->AdvanceX + bin->AdvanceX + char_advance(body, ' ') + text_size(body, kBodySize, "Home").x;
  EXPECT_FLOAT_EQ(text_size(body, kBodySize, text).x, expected);
  // lay_out_text must reach the same width as text_size.
  EXPECT_FLOAT_EQ(lay_out_text(text, body, kBodySize, IM_COL32_WHITE, 1000, 1)->size.x, expected);
  const char* end = text.data() + text.size();
  // With a wrap width 1 px past the full width, the wrap position is the end of the text; 2 px
  // short of it, the text breaks somewhere before the end.
  EXPECT_EQ(body->CalcWordWrapPositionA(1.0f, text.data(), end, expected + 1), end);
  EXPECT_NE(body->CalcWordWrapPositionA(1.0f, text.data(), end, expected - 2), end);
}

TEST(Fonts, SizesAndFamiliesAreDistinct) {
  HeadlessImGui gui;
  EXPECT_EQ(font(FontFamily::Proportional, kBodySize)->FontSize, kBodySize);
  EXPECT_EQ(font(FontFamily::Proportional, kHeadingSize)->FontSize, kHeadingSize);
  EXPECT_EQ(font(FontFamily::Bold, 11)->FontSize, 11);
  // A fractional size such as 13.5 must still resolve to a font baked at exactly that size.
  EXPECT_EQ(font(FontFamily::Proportional, 13.5f)->FontSize, 13.5f);
  EXPECT_EQ(font(FontFamily::Monospace, kMonospaceSize)->FontSize, kMonospaceSize);
  EXPECT_NE(font(FontFamily::Bold, kBodySize), font(FontFamily::Proportional, kBodySize));
  // The regular face at body size becomes ImGui's default font.
  EXPECT_EQ(ImGui::GetIO().FontDefault, font(FontFamily::Proportional, kBodySize));
}

TEST(Fonts, TheAtlasReadsTheProgramsFaceBytesWithoutCopies) {
  HeadlessImGui gui;
  const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  ASSERT_FALSE(atlas.ConfigData.empty());
  const std::span<const unsigned char> faces[] = {embedded::font_regular(), embedded::font_bold(),
                                                  embedded::font_mono(), embedded::font_symbols()};
  for (const ImFontConfig& config : atlas.ConfigData) {
    // FontDataOwnedByAtlas being false means the atlas does not free these buffers. Each config's
    // pointer and size must match one of the four embedded faces exactly, which shows the bytes
    // were not copied.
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
  // The first context installs fonts and is destroyed. The second context must resolve font() to
  // fonts in its own atlas, not to pointers left from the first.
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
  // The plain context is set up by hand: no ini file, a display size, and the alpha8 texture built
  // and given a non-null ID, so that NewFrame can run.
  plain_io.IniFilename = nullptr;
  plain_io.DisplaySize = ImVec2(320, 200);
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  plain_io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
  plain_io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
  ImGui::NewFrame();
  // With none of the program's faces in this atlas, font() returns ImGui's current font, and
  // text_galley lays text out with it at a positive width.
  EXPECT_EQ(font(FontFamily::Bold, kBodySize), ImGui::GetFont());
  auto galley = text_galley("Live TV", kBodySize, IM_COL32_WHITE, 200, 1);
  EXPECT_EQ(galley->font, ImGui::GetFont());
  EXPECT_GT(galley->size.x, 0.0f);
  // Render closes the frame before the context is destroyed.
  ImGui::Render();
  ImGui::DestroyContext(plain);
}

TEST(Fonts, ContextsSharingAnAtlasShareItsFontsAddedOnce) {
  ImFontAtlas atlas;
  // Both contexts share one local atlas that outlives them. The second install_fonts must add no
  // face configs, and font() and FontDefault must resolve to the same body font; the contexts are
  // destroyed in reverse order.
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
  // With the window at 0,0 and no decoration, the button covers x 20 to 180 and y 20 to 50. So
  // (40, 30) hits it, and (250, 150) is inside the window but misses it.
  gui.click(ImVec2(40, 30), body);
  EXPECT_EQ(clicks, 1);
  gui.click(ImVec2(250, 150), body);  // outside the button
  EXPECT_EQ(clicks, 1);
}
