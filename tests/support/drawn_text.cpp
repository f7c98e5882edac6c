/*
 * Reads text back from the last ImGui frame's draw data for headless tests. A table maps each
 * baked glyph's texture corners to its code point and font. drawn_texts walks every draw list's
 * vertices, matches four-vertex glyph quads against that table, and joins quads that follow each
 * other into runs with per-glyph boxes. drawn_part cuts a run down to a byte range, and the find
 * and click helpers search the runs for text with blanks removed, filtered by window name prefix.
 */
#include "support/drawn_text.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace {

using UvKey = std::tuple<float, float, float, float>;

struct BakedGlyph {
  ImWchar code_point;
  const ImFont* font;
};

// Every glyph of every baked font, by its texture corners.
std::map<UvKey, BakedGlyph> glyph_table() {
  std::map<UvKey, BakedGlyph> table;
  // Only visible glyphs enter the table, so glyphs that draw nothing never match a quad. When two
  // fonts share corners, emplace keeps the first entry.
  for (const ImFont* font : ImGui::GetIO().Fonts->Fonts)
    for (const ImFontGlyph& glyph : font->Glyphs)
      if (glyph.Visible)
        table.emplace(UvKey{glyph.U0, glyph.V0, glyph.U1, glyph.V1},
                      BakedGlyph{static_cast<ImWchar>(glyph.Codepoint), font});
  return table;
}

void append_utf8(std::string& out, unsigned int c) {
  // Five bytes hold a four-byte UTF-8 sequence plus the terminating zero.
  char buffer[5] = {};
  ImTextCharToUtf8(buffer, c);
  out += buffer;
}

}  // namespace

std::string without_blanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

DrawnText drawn_part(const DrawnText& run, size_t at, size_t length) {
  // The box starts inverted, with min at 1e9 and max at -1e9, so the first glyph in range sets it.
  // If no glyph falls in the range, the box stays inverted and font stays null.
  DrawnText part{run.text.substr(at, length), ImVec2(1e9f, 1e9f), ImVec2(-1e9f, -1e9f), run.window, nullptr, {}, {}, {}};
  for (size_t g = 0; g < run.glyph_boxes.size(); ++g) {
    const size_t offset = run.glyph_boxes[g].first;
    // Offsets are byte offsets into text, so a glyph belongs to the part when its first byte lies
    // in the range from at up to at + length.
    if (offset < at || offset >= at + length) continue;
    if (part.font == nullptr) part.font = run.glyph_fonts[g];
    part.min = ImVec2(std::min(part.min.x, run.glyph_boxes[g].second.x), std::min(part.min.y, run.glyph_boxes[g].second.y));
    part.max = ImVec2(std::max(part.max.x, run.glyph_ends[g].x), std::max(part.max.y, run.glyph_ends[g].y));
  }
  return part;
}

std::vector<DrawnText> drawn_texts() {
  std::vector<DrawnText> runs;
  const ImDrawData* data = ImGui::GetDrawData();
  if (data == nullptr) return runs;
  const std::map<UvKey, BakedGlyph> table = glyph_table();
  for (int l = 0; l < data->CmdListsCount; ++l) {
    const ImVector<ImDrawVert>& vertices = data->CmdLists[l]->VtxBuffer;
    const char* owner = data->CmdLists[l]->_OwnerName;
    std::optional<DrawnText> run;
    int run_end = -1;
    // The condition keeps a full quad of four vertices available from i.
    for (int i = 0; i + 3 < vertices.Size;) {
      const ImDrawVert& a = vertices[i];
      const ImDrawVert& c = vertices[i + 2];
      auto found = table.find(UvKey{a.uv.x, a.uv.y, c.uv.x, c.uv.y});
      // A quad counts as a glyph only when the uv corners of vertices 0 and 2 are in the table and
      // vertex 1 has vertex 2's u and vertex 0's v. Otherwise the scan moves on by a single
      // vertex.
      if (found == table.end() || vertices[i + 1].uv.x != c.uv.x || vertices[i + 1].uv.y != a.uv.y) {
        ++i;
        continue;
      }
      // A glyph that does not start where the previous one ended begins a new run, and the old run
      // is pushed. Text drawn by separate calls therefore joins only when its quads are
      // consecutive in the buffer.
      if (!run || run_end != i) {
        if (run) runs.push_back(*run);
        run = DrawnText{"", a.pos, c.pos, owner != nullptr ? owner : "", found->second.font, {}, {}, {}};
      }
      // The recorded offset is the text length before appending, so a multi-byte code point maps
      // to its first byte.
      run->glyph_boxes.emplace_back(run->text.size(), a.pos);
      run->glyph_ends.push_back(c.pos);
      run->glyph_fonts.push_back(found->second.font);
      append_utf8(run->text, found->second.code_point);
      run->min = ImVec2(std::min(run->min.x, a.pos.x), std::min(run->min.y, a.pos.y));
      run->max = ImVec2(std::max(run->max.x, c.pos.x), std::max(run->max.y, c.pos.y));
      i += 4;
      run_end = i;
    }
    if (run) runs.push_back(*run);
  }
  return runs;
}

std::vector<DrawnText> find_all_drawn(std::string_view text, std::string_view window_prefix) {
  std::vector<DrawnText> matches;
  const std::string wanted = without_blanks(text);
  // An empty or all-blank text matches nothing.
  if (wanted.empty()) return matches;
  for (const DrawnText& run : drawn_texts()) {
    if (!run.window.starts_with(window_prefix)) continue;
    // Searching again from at + 1 also finds overlapping occurrences, for example aa twice in aaa.
    for (size_t at = run.text.find(wanted); at != std::string::npos; at = run.text.find(wanted, at + 1))
      matches.push_back(drawn_part(run, at, wanted.size()));
  }
  return matches;
}

std::optional<DrawnText> find_drawn(std::string_view text, std::string_view window_prefix) {
  std::vector<DrawnText> matches = find_all_drawn(text, window_prefix);
  if (matches.empty()) return std::nullopt;
  return matches.front();
}

std::optional<ImVec2> click_point(std::string_view text, std::string_view window_prefix) {
  const std::string wanted = without_blanks(text);
  std::vector<DrawnText> runs = drawn_texts();
  // Runs from windows outside the prefix are removed once, so both passes below see only matching
  // windows.
  std::erase_if(runs, [&](const DrawnText& run) { return !run.window.starts_with(window_prefix); });
  for (const DrawnText& run : runs)
    if (run.text == wanted) return run.centre();
  for (const DrawnText& run : runs)
    if (!wanted.empty() && run.text.starts_with(wanted)) return drawn_part(run, 0, wanted.size()).centre();
  if (const std::optional<DrawnText> found = find_drawn(text, window_prefix)) return found->centre();
  // ADD_FAILURE records the failure without stopping the test, and the message lists every drawn
  // run.
  ADD_FAILURE() << "no " << text << " in\n" << all_drawn_text();
  return std::nullopt;
}

bool click_text(HeadlessImGui& gui, std::string_view text, const std::function<void()>& frame) {
  const std::optional<ImVec2> at = click_point(text);
  if (!at) return false;
  // The extra frame after the click means the draw data read next comes from a frame drawn after
  // it.
  gui.click(*at, frame);
  gui.frame(frame);
  return true;
}

std::string all_drawn_text() {
  std::string out;
  for (const DrawnText& run : drawn_texts()) out += run.text + "\n";
  return out;
}

int vertices_before_label(const DrawnText& label, ImU32 colour) {
  const float side = ImGui::GetFrameHeight();
  // For example, with a frame height of 20, a label at x 100 and an inner spacing of 4, right is
  // 97 and the square spans x from 75 to 97, and y from the label's middle minus 12 to plus 12.
  const float right = label.min.x - ImGui::GetStyle().ItemInnerSpacing.x + 1;
  const float middle = label.centre().y;
  const ImVec2 min(right - side - 2, middle - side / 2 - 2), max(right, middle + side / 2 + 2);
  int count = 0;
  const ImDrawData* data = ImGui::GetDrawData();
  // With no draw data the loop never runs, so the count is 0.
  for (int l = 0; data != nullptr && l < data->CmdListsCount; ++l) {
    for (const ImDrawVert& vertex : data->CmdLists[l]->VtxBuffer) {
      if (vertex.col == colour && vertex.pos.x >= min.x && vertex.pos.x <= max.x && vertex.pos.y >= min.y &&
          vertex.pos.y <= max.y)
        ++count;
    }
  }
  return count;
}
