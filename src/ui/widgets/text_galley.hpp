#pragma once
// A text laid out once to a width and a row limit, for the caller to paint where it likes. Rows hold
// copies of the text, so a galley outlives the string it was made from.
#include <imgui.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Galley {
  ImFont* font = nullptr;
  float font_size = 0;
  ImU32 colour = 0;
  std::vector<std::string> rows;
  ImVec2 size;  // width of the widest row, height of all rows
  bool cut = false;  // the text did not fit: the last row ends with "…"

  float row_height() const { return font_size; }
  // Paints the rows with their top-left corner at `top_left`.
  void paint(ImDrawList& painter, ImVec2 top_left) const;
};

// Lays out `text` in the regular face at `font_size`: wrapped at `wrap_width` (at least 10 px; a
// smaller or undefined width counts as 10) onto at most `max_rows` rows (at least one). When the text
// does not fit, the last row ends with "…". With one row the text may break between any two
// characters; otherwise rows break between words, and inside a word only when it is wider than a row.
std::shared_ptr<const Galley> text_galley(std::string_view text, float font_size, ImU32 colour,
                                          float wrap_width, size_t max_rows);

// The same, keeping the end of a sentence that quotes something long: when `text` does not fit, its part
// `shortened` (a view into `text`, such as a name) is cut with "…" as far as needed, so that the words
// after it still show. Only when even the cut part leaves too little room is the end cut as usual.
std::shared_ptr<const Galley> text_galley_shortening(std::string_view text, std::string_view shortened,
                                                     float font_size, ImU32 colour, float wrap_width,
                                                     size_t max_rows);

// The same in a face of the caller's choice.
std::shared_ptr<const Galley> lay_out_text(std::string_view text, ImFont* face, float font_size, ImU32 colour,
                                           float wrap_width, size_t max_rows);

// Lays `galley` out as one item at the cursor (at least one row high) and paints it there.
void place_galley(const Galley& galley);
