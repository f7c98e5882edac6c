#pragma once
// Rows laid out from their right end (dialog buttons, the buttons of a card): the first action named
// is the rightmost.
#include <functional>
#include <initializer_list>

// The width of items of `widths` placed side by side with the theme's item spacing between them.
float row_width(std::initializer_list<float> widths);

// Moves the cursor right so that a row `width` wide ends at the right edge of the available width
// (nothing when the row is wider than that).
void align_right(float width);

// Runs `body` with the available width limited to `width` from the cursor (a column narrower than the
// panel); a panel narrower than that keeps its own width.
void within_width(float width, const std::function<void()>& body);
