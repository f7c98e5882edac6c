#pragma once
// Finds a text where the last frame painted it: the glyph quads of the text, in any baked font and at
// any size, as consecutive quads of a window's draw list. Tests click what they read, as a user does.
#include <imgui.h>
#include <imgui_internal.h>

#include <optional>
#include <string_view>
#include <vector>

// Its own namespace: the same test program links support/drawn_text's `DrawnText`, a different type of
// the same name, and two definitions of one class in one program are undefined behaviour.
namespace window_text {

struct DrawnText {
  ImVec2 min, max;  // from the first glyph's top-left to the last one's bottom-right
  ImGuiWindow* window = nullptr;
  ImFont* font = nullptr;  // the baked font it was drawn with
  ImVec2 centre() const { return ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2); }
};

namespace drawn_text_detail {

inline bool same_uv(const ImDrawVert& vertex, float u, float v) { return vertex.uv.x == u && vertex.uv.y == v; }

inline std::vector<unsigned int> code_points(std::string_view text) {
  std::vector<unsigned int> out;
  for (const char* at = text.data(); at < text.data() + text.size();) {
    unsigned int c = 0;
    const int bytes = ImTextCharFromUtf8(&c, at, text.data() + text.size());
    out.push_back(c);
    at += bytes > 0 ? bytes : 1;
  }
  return out;
}

}  // namespace drawn_text_detail

// Every place of `text` in the active windows whose name begins with `window_prefix`.
inline std::vector<DrawnText> drawn_texts(std::string_view text, std::string_view window_prefix = "") {
  using namespace drawn_text_detail;
  std::vector<DrawnText> hits;
  const std::vector<unsigned int> wanted = code_points(text);
  for (ImFont* face : ImGui::GetIO().Fonts->Fonts) {
    std::vector<const ImFontGlyph*> glyphs;
    bool complete = true;
    for (unsigned int c : wanted) {
      const ImFontGlyph* glyph = c <= IM_UNICODE_CODEPOINT_MAX ? face->FindGlyphNoFallback(static_cast<ImWchar>(c)) : nullptr;
      if (glyph == nullptr) {
        complete = false;
        break;
      }
      if (glyph->Visible) glyphs.push_back(glyph);
    }
    if (!complete || glyphs.empty()) continue;
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
      if (!window->Active || std::string_view(window->Name).substr(0, window_prefix.size()) != window_prefix) continue;
      const ImVector<ImDrawVert>& vertices = window->DrawList->VtxBuffer;
      const int quads = static_cast<int>(glyphs.size());
      for (int i = 0; i + 4 * quads <= vertices.Size; ++i) {
        bool match = true;
        for (int k = 0; k < quads && match; ++k) {
          const ImFontGlyph& glyph = *glyphs[static_cast<size_t>(k)];
          match = same_uv(vertices[i + 4 * k], glyph.U0, glyph.V0) && same_uv(vertices[i + 4 * k + 2], glyph.U1, glyph.V1);
        }
        if (!match) continue;
        hits.push_back(DrawnText{vertices[i].pos, vertices[i + 4 * quads - 2].pos, window, face});
        i += 4 * quads - 1;
      }
    }
  }
  return hits;
}

inline std::optional<DrawnText> drawn_text(std::string_view text, std::string_view window_prefix = "") {
  std::vector<DrawnText> hits = drawn_texts(text, window_prefix);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

}  // namespace window_text

using window_text::DrawnText;
using window_text::drawn_text;
using window_text::drawn_texts;
