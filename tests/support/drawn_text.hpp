#pragma once
// Finding text on screen by what it reads: the glyph quads of the last rendered frame, read back from
// every window's draw list through the font atlas. Blanks draw nothing, so texts compare without their
// spaces ("Clear history" is found as "Clearhistory"). Glyphs clipped at a window's edge are not read.
#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

struct DrawnText {
  ImVec2 min, max;     // the glyphs' bounding box
  std::string window;  // the name of the window that drew it

  ImVec2 centre() const { return ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2); }
};

// Every place where `text` was drawn in the last frame, in window order.
std::vector<DrawnText> find_drawn_text(std::string_view text);

// Whether `text` was drawn in the last frame.
inline bool text_drawn(std::string_view text) { return !find_drawn_text(text).empty(); }

// Everything every window drew, without blanks, one line per window (for failure messages).
std::string all_drawn_text();
