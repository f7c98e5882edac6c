#include "support/drawn_text.hpp"

#include <imgui_internal.h>

#include <map>
#include <utility>

namespace {

using UvKey = std::pair<float, float>;

struct GlyphInfo {
  ImWchar codepoint;
  ImVec2 uv1;
};

std::map<UvKey, GlyphInfo> glyph_map() {
  std::map<UvKey, GlyphInfo> glyphs;
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  for (ImFont* font : atlas->Fonts) {
    for (const ImFontGlyph& glyph : font->Glyphs) {
      if (!glyph.Visible) continue;
      glyphs.emplace(UvKey{glyph.U0, glyph.V0}, GlyphInfo{static_cast<ImWchar>(glyph.Codepoint), ImVec2(glyph.U1, glyph.V1)});
    }
  }
  return glyphs;
}

void append_utf8(std::string& out, unsigned int c) {
  char buffer[5] = {};
  out += ImTextCharToUtf8(buffer, c);
}

struct WindowText {
  std::string text;                   // UTF-8, no blanks
  std::vector<size_t> starts;         // byte offset of each glyph
  std::vector<std::pair<ImVec2, ImVec2>> boxes;
};

WindowText read_window(const ImDrawList& list, const std::map<UvKey, GlyphInfo>& glyphs) {
  WindowText out;
  const int count = list.VtxBuffer.Size;
  for (int i = 0; i + 3 < count;) {
    const ImDrawVert& a = list.VtxBuffer[i];
    const auto found = glyphs.find(UvKey{a.uv.x, a.uv.y});
    const ImDrawVert& c = list.VtxBuffer[i + 2];
    if (found == glyphs.end() || c.uv.x != found->second.uv1.x || c.uv.y != found->second.uv1.y) {
      ++i;
      continue;
    }
    out.starts.push_back(out.text.size());
    append_utf8(out.text, found->second.codepoint);
    out.boxes.emplace_back(a.pos, c.pos);
    i += 4;
  }
  return out;
}

std::string without_blanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

}  // namespace

std::vector<DrawnText> find_drawn_text(std::string_view text) {
  std::vector<DrawnText> hits;
  const std::string wanted = without_blanks(text);
  if (wanted.empty()) return hits;
  const auto glyphs = glyph_map();
  for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
    if (!window->Active || window->DrawList == nullptr) continue;
    const WindowText drawn = read_window(*window->DrawList, glyphs);
    for (size_t at = drawn.text.find(wanted); at != std::string::npos; at = drawn.text.find(wanted, at + 1)) {
      DrawnText hit{ImVec2(1e9f, 1e9f), ImVec2(-1e9f, -1e9f), window->Name};
      for (size_t g = 0; g < drawn.starts.size(); ++g) {
        if (drawn.starts[g] < at || drawn.starts[g] >= at + wanted.size()) continue;
        hit.min = ImVec2(std::min(hit.min.x, drawn.boxes[g].first.x), std::min(hit.min.y, drawn.boxes[g].first.y));
        hit.max = ImVec2(std::max(hit.max.x, drawn.boxes[g].second.x), std::max(hit.max.y, drawn.boxes[g].second.y));
      }
      hits.push_back(hit);
    }
  }
  return hits;
}

std::string all_drawn_text() {
  std::string out;
  const auto glyphs = glyph_map();
  for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
    if (!window->Active || window->DrawList == nullptr) continue;
    out += std::string(window->Name) + ": " + read_window(*window->DrawList, glyphs).text + "\n";
  }
  return out;
}
