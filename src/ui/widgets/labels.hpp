#pragma once
// Plain labels in a face, size and colour of the interface. Texts are drawn as they are, never read as
// format strings, so names and errors from outside are safe here.
#include <imgui.h>

#include <cstddef>
#include <limits>
#include <string_view>

#include "ui/widgets/fonts.hpp"

struct TextStyle {
  float size = kBodySize;
  ImU32 colour = 0;
  FontFamily family = FontFamily::Proportional;
};

// One label at the cursor, on one line.
void label(std::string_view text, const TextStyle& style);

// One label on one line, cut with "…" where it would pass `width`; true when it was cut.
bool cut_label(std::string_view text, const TextStyle& style, float width);

// A label wrapped at the available width; each row centred in it when `centred` is set. A text longer
// than `max_rows` rows ends with "…" on the last one.
void wrapped_label(std::string_view text, const TextStyle& style, bool centred = false,
                   size_t max_rows = std::numeric_limits<size_t>::max());

// Moves the cursor down by `pixels` on top of the usual spacing between widgets.
void add_space(float pixels);
