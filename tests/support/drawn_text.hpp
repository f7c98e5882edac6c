#pragma once
// Finds text in what the last ImGui frame drew, by the glyph quads in its draw lists (in any baked font
// and size), so headless tests can find widgets by the words they show and click them. Blanks draw
// nothing and are ignored when matching.
#include <imgui.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/headless_imgui.hpp"

struct DrawnText {
  std::string text;  // UTF-8, without blanks
  ImVec2 min, max;
  std::string window;  // the name of the window that drew it ("" for the foreground and background)
  const ImFont* font = nullptr;  // the baked font of its first glyph
  std::vector<std::pair<size_t, ImVec2>> glyph_boxes;  // byte offset in `text`, and the glyph's min; max
  std::vector<ImVec2> glyph_ends;
  std::vector<const ImFont*> glyph_fonts;
  ImVec2 centre() const { return ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2); }
};

// The glyphs of `run` from byte `at` for `length` bytes, with their own box.
DrawnText drawn_part(const DrawnText& run, size_t at, size_t length);

// `text` as the runs hold it: without blanks.
std::string without_blanks(std::string_view text);

// Every run of consecutive glyphs drawn in the last rendered frame, in drawing order.
std::vector<DrawnText> drawn_texts();

// The rectangle of the first drawn occurrence of `text` (blanks ignored) in a window whose name begins
// with `window_prefix`; none when not drawn.
std::optional<DrawnText> find_drawn(std::string_view text, std::string_view window_prefix = "");

// Every drawn occurrence of `text` (blanks ignored) in windows whose names begin with `window_prefix`,
// in drawing order.
std::vector<DrawnText> find_all_drawn(std::string_view text, std::string_view window_prefix = "");

// All drawn runs, one a line (for failure messages).
std::string all_drawn_text();

// The vertices of `colour` the last frame drew, in any window, in the square left of `label` where a
// check box or a radio button draws its box: a frame's height, and 2 px around it.
int vertices_before_label(const DrawnText& label, ImU32 colour);

// Whether `text` was drawn in the last frame.
inline bool drawn(std::string_view text) { return find_drawn(text).has_value(); }

// Where a test clicks `text` (blanks ignored) in what the last frame drew in windows whose names begin
// with `window_prefix`. A run holds the glyphs drawn one after another, so a label often shares its run
// with the text drawn after it: the middle of a run that reads exactly `text` (a button's label), else
// of `text` at the start of a run (a radio button's label and its description), else of its first
// drawn occurrence (a word inside a line). None, with a failure that lists what was drawn, when `text`
// was not drawn.
std::optional<ImVec2> click_point(std::string_view text, std::string_view window_prefix = "");

// Clicks `text` at its `click_point`, running `frame` for the frames of the click and one more after
// it; false when it was not drawn.
bool click_text(HeadlessImGui& gui, std::string_view text, const std::function<void()>& frame);
