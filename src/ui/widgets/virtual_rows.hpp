#pragma once
// Lists that lay out only their visible rows: a list of tens of thousands of channels costs only what
// is on screen. Rows are `height` high and `spacing` apart; the list is as high as all of them.
#include <cstddef>
#include <functional>

// Rows [first, end) to lay out.
struct RowRange {
  size_t first = 0;
  size_t end = 0;
  bool operator==(const RowRange&) const = default;
};

// The rows drawn for the visible range [top, bottom) of the content, with `pitch` = height + spacing:
// first = floor(top / pitch), end = ceil(bottom / pitch) + 1; an end beyond `count` becomes `count` and
// moves the first row back by as much (not below 0).
RowRange visible_rows(float top, float bottom, float pitch, size_t count);

// The height of `count` rows: count × (height + spacing) − spacing, at least 0.
float rows_height(size_t count, float height, float spacing);

// Inside the current scroll area: calls `row(i)` for the visible rows only, each with the cursor at the
// row's top-left, and reserves the height of every row so the scroll bar covers the whole list.
void show_visible_rows(size_t count, float height, float spacing, const std::function<void(size_t)>& row);
