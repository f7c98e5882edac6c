// Every character the interface draws is in every baked font, so no text shows the fallback box.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "support/headless_imgui.hpp"
#include "ui/widgets/fonts.hpp"
#include "ui/widgets/font_ranges.hpp"

namespace {

// The bytes of every string literal in a C++ source, with \x escapes decoded; comments are skipped.
std::vector<std::string> string_literals(const std::string& source) {
  // Scans left to right with one index. Each branch leaves i just past what it consumed, so a
  // comment, character literal or string literal is never read as the start of another.
  std::vector<std::string> literals;
  size_t i = 0;
  const size_t n = source.size();
  while (i < n) {
    if (source.compare(i, 2, "//") == 0) {
      i = source.find('\n', i);
      // A line comment with no newline after it ends the scan.
      if (i == std::string::npos) break;
    } else if (source.compare(i, 2, "/*") == 0) {
      i = source.find("*/", i + 2);
      if (i == std::string::npos) break;
      i += 2;
    } else if (source[i] == '\'' && (i == 0 || !std::isalnum(static_cast<unsigned char>(source[i - 1])))) {
      // A quote after a letter or digit is a digit separator, as in 10'000, so it is skipped as
      // one character. For a real character literal, the search for the closing quote starts past
      // any escape, so both a quote-in-quotes literal and a backslash-quote literal end at the
      // right quote.
      i = source.find('\'', i + 1 + (source[i + 1] == '\\' ? 2 : 1));  // a character literal
      if (i == std::string::npos) break;
      ++i;
    } else if (source[i] == '"') {
      std::string bytes;
      // Inside a string, a backslash followed by x takes up to two hex digits and appends the one
      // byte they give. Any other escape skips both the backslash and the character after it, so
      // an escaped quote adds nothing; this is why the test below expects "quoted" without its
      // quotes.
      for (++i; i < n && source[i] != '"'; ++i) {
        if (source[i] != '\\') {
          bytes += source[i];
        } else if (i + 1 < n && source[i + 1] == 'x') {
          size_t digits = 0;
          while (digits < 2 && i + 2 + digits < n && std::isxdigit(static_cast<unsigned char>(source[i + 2 + digits]))) {
            ++digits;
          }
          bytes += static_cast<char>(std::stoi(source.substr(i + 2, digits), nullptr, 16));
          i += 1 + digits;
        } else {
          ++i;  // an escaped ASCII character
        }
      }
      literals.push_back(bytes);
      // Steps past the closing quote. A string still open at the end of the source is pushed as it
      // stands.
      ++i;
    } else {
      ++i;
    }
  }
  return literals;
}

// Format characters are never drawn (the byte-order mark is stripped by the playlist reader).
bool invisible(unsigned int c) { return c == 0xFEFF || (c >= 0x200B && c <= 0x200F) || c == 0x2060; }

// Characters beyond ASCII in the program's string literals, each with a file that uses it.
std::map<ImWchar, std::string> characters_in_sources() {
  std::map<ImWchar, std::string> found;
  // Only .cpp and .hpp files under src are read. Each literal is decoded as UTF-8, and each code
  // point above ASCII that is valid and not a format character is kept. emplace never replaces an
  // existing key, so each character keeps the first file it was found in.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(KALDORA_SOURCE_DIR) + "/src")) {
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".hpp") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    for (const std::string& literal : string_literals(text.str())) {
      const char* at = literal.c_str();
      const char* end = at + literal.size();
      while (at < end) {
        unsigned int c = 0;
        int bytes = ImTextCharFromUtf8(&c, at, end);
        // A decode that reports zero bytes still advances by one, so the loop always ends.
        at += bytes > 0 ? bytes : 1;
        if (c > 0x7F && c != IM_UNICODE_CODEPOINT_INVALID && !invisible(c)) {
          found.emplace(static_cast<ImWchar>(c), entry.path().string());
        }
      }
    }
  }
  return found;
}

}  // namespace

TEST(FontGlyphs, SourceScanDecodesEscapesAndSkipsComments) {
  auto literals = string_literals(
      "// \"\xE2\x9C\x96 in a comment\"\n"
      "auto a = \"\\xE2\\x80\\xA6 and \\\"quoted\\\"\"; /* \"\xF0\x9F\x8F\xA0\" */ char q = '\"';\n"
      "auto n = 10'000; auto b = \"\xF0\x9F\x93\x8B  Copy link\";\n");
  ASSERT_EQ(literals.size(), 2u);
  // Each \x escape becomes a single byte, and the escaped quotes are dropped.
  EXPECT_EQ(literals[0], "\xE2\x80\xA6 and quoted");
  EXPECT_EQ(literals[1], "\xF0\x9F\x93\x8B  Copy link");
}

TEST(FontGlyphs, EveryCharacterTheInterfaceDrawsIsInEveryBakedFont) {
  HeadlessImGui gui;
  std::map<ImWchar, std::string> wanted = characters_in_sources();
  // The wanted set combines characters from the sources, from interface_characters(), and
  // printable ASCII 0x20 to 0x7E. Each character keeps the first place it came from.
  for (ImWchar c : interface_characters()) wanted.emplace(c, "the interface's character list");
  for (ImWchar c = 0x20; c < 0x7F; ++c) wanted.emplace(c, "ASCII");
  // 95 printable ASCII characters plus more than 40 others shows the source scan found something;
  // an empty scan would otherwise pass the glyph loop below unnoticed.
  ASSERT_GT(wanted.size(), 95u + 40u);

  const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  // There must be one baked font for each entry of the three size tables.
  ASSERT_EQ(atlas.Fonts.Size, static_cast<int>(std::size(kRegularSizes) + std::size(kBoldSizes) +
                                               std::size(kMonospaceSizes)));
  for (const ImFont* baked : atlas.Fonts) {
    for (const auto& [c, where] : wanted) {
      // FindGlyphNoFallback gives null rather than the fallback box, so each missing glyph is
      // reported with the file that uses it.
      EXPECT_NE(baked->FindGlyphNoFallback(c), nullptr)
          << "U+" << std::hex << static_cast<unsigned>(c) << " (from " << where << ") is missing at size "
          << std::dec << baked->FontSize << " of " << baked->ConfigData->Name;
    }
  }
}

// Each size in each family must resolve through font() to its own font of exactly that size. The
// three letters 0x0219, 0x0416 and 0x03BB must be present exactly when that size's outside_text
// flag is set.
TEST(FontGlyphs, EverySizeOfTheInterfaceIsBakedAndNamesFromOutsideHaveTheirLetters) {
  HeadlessImGui gui;
  struct Face {
    FontFamily family;
    std::span<const BakedSize> sizes;
  };
  for (const Face& face : {Face{FontFamily::Proportional, kRegularSizes}, Face{FontFamily::Bold, kBoldSizes},
                           Face{FontFamily::Monospace, kMonospaceSizes}}) {
    std::set<ImFont*> distinct;
    for (const BakedSize& baked : face.sizes) {
      ImFont* f = font(face.family, baked.size);
      EXPECT_EQ(f->FontSize, baked.size);
      distinct.insert(f);
      // é is the interface's own; ș, Ж and λ come only with sizes that show names from providers.
      for (ImWchar letter : {ImWchar(0x0219), ImWchar(0x0416), ImWchar(0x03BB)}) {
        EXPECT_EQ(f->FindGlyphNoFallback(letter) != nullptr, baked.outside_text)
            << "U+" << std::hex << static_cast<unsigned>(letter) << " at " << std::dec << baked.size;
      }
    }
    // As many distinct pointers as table entries means no two sizes share a font.
    EXPECT_EQ(distinct.size(), face.sizes.size());
  }
  // Monospace and proportional at nearby sizes must still be different fonts.
  EXPECT_NE(font(FontFamily::Monospace, kMonospaceSize), font(FontFamily::Proportional, 13));
}
