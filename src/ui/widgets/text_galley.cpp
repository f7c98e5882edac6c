#include "ui/widgets/text_galley.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "text/shown_text.hpp"
#include "ui/widgets/fonts.hpp"

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // …
constexpr float kMinWrapWidth = 10.0f;
// No row holds more bytes than this, however narrow its characters: a name of many megabytes is read
// only as far as its visible rows reach, not measured whole on every frame.
constexpr size_t kMaxRowBytes = 4096;

struct Measure {
  ImFont* font;
  float scale;

  // Width of one character and the number of bytes it takes (at least one, also for broken UTF-8).
  std::pair<float, int> next(const char* at, const char* end) const {
    unsigned int c = 0;
    int bytes = ImTextCharFromUtf8(&c, at, end);
    if (bytes <= 0) bytes = 1;
    if (c == '\n' || c == '\r') return {0.0f, bytes};
    return {char_advance(font, c) * scale, bytes};
  }

  float width(std::string_view text) const {
    float w = 0;
    for (const char* at = text.data(); at < text.data() + text.size();) {
      auto [advance, bytes] = next(at, text.data() + text.size());
      w += advance;
      at += bytes;
    }
    return w;
  }

  // The longest prefix of `text` that fits into `width`, cut at a character boundary.
  std::string_view fitting_prefix(std::string_view text, float width) const {
    float used = 0;
    const char* end = text.data() + text.size();
    const char* at = text.data();
    while (at < end) {
      auto [advance, bytes] = next(at, end);
      if (used + advance > width) break;
      used += advance;
      at += bytes;
    }
    return text.substr(0, static_cast<size_t>(at - text.data()));
  }
};

// The longest start of `text` that fits into `width` and holds no line break. Reads no further than
// the character that overflows.
std::string_view fitting_line(const Measure& m, std::string_view text, float width) {
  float used = 0;
  const char* begin = text.data();
  const char* end = begin + std::min(text.size(), kMaxRowBytes);
  const char* at = begin;
  while (at < end && *at != '\n') {
    auto [advance, bytes] = m.next(at, end);
    used += advance;
    if (used > width) break;
    at += bytes;
  }
  return std::string_view(begin, static_cast<size_t>(at - begin));
}

// `row` shortened until it and "…" fit into `width`.
std::string with_ellipsis(const Measure& m, std::string_view row, float width) {
  float room = std::max(0.0f, width - m.width(kEllipsis));
  std::string cut(m.fitting_prefix(row, room));
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  cut += kEllipsis;
  return cut;
}

std::string_view skip_blanks(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// Word-wrapped rows of one paragraph (no line break inside), at most `room` of them; `rest` gets what
// did not fit.
std::vector<std::string_view> wrap_paragraph(const Measure& m, std::string_view text, float width, size_t room,
                                             std::string_view* rest) {
  std::vector<std::string_view> rows;
  const char* end = text.data() + text.size();
  const char* at = text.data();
  while (at < end && rows.size() < room) {
    const char* cut = m.font->CalcWordWrapPositionA(m.scale, at, end, width);
    if (cut <= at) cut = at + std::max(1, m.next(at, end).second);  // always progress
    std::string_view row(at, static_cast<size_t>(cut - at));
    while (!row.empty() && row.back() == ' ') row.remove_suffix(1);
    rows.push_back(row);
    at = skip_blanks(std::string_view(cut, static_cast<size_t>(end - cut))).data();
    if (at == nullptr) at = end;
  }
  *rest = std::string_view(at, static_cast<size_t>(end - at));
  return rows;
}

}  // namespace

void Galley::paint(ImDrawList& painter, ImVec2 top_left) const {
  if (font == nullptr) return;
  ImVec2 at = top_left;
  for (const std::string& row : rows) {
    if (!row.empty()) painter.AddText(font, font_size, at, colour, row.data(), row.data() + row.size());
    at.y += row_height();
  }
}

std::shared_ptr<const Galley> text_galley(std::string_view text, float font_size, ImU32 colour, float wrap_width,
                                          size_t max_rows) {
  return lay_out_text(text, font(FontFamily::Proportional, font_size), font_size, colour, wrap_width, max_rows);
}

std::shared_ptr<const Galley> text_galley_shortening(std::string_view text, std::string_view shortened,
                                                     float font_size, ImU32 colour, float wrap_width,
                                                     size_t max_rows) {
  auto whole = text_galley(text, font_size, colour, wrap_width, max_rows);
  const bool inside = !shortened.empty() && shortened.data() >= text.data() &&
                      shortened.data() + shortened.size() <= text.data() + text.size();
  if (!whole->cut || !inside) return whole;
  const std::string_view before = text.substr(0, static_cast<size_t>(shortened.data() - text.data()));
  const std::string_view after = text.substr(before.size() + shortened.size());
  // The words around the part are a sentence; text of pages around it is cut at its end as usual.
  if (before.size() + after.size() > kMaxRowBytes) return whole;
  auto with_part = [&](size_t bytes) {
    return text_galley(std::string(before) + cut_text(shortened, bytes) + std::string(after), font_size, colour,
                       wrap_width, max_rows);
  };
  // The longest start of the part that lets the whole sentence fit; a few layouts of a few rows each.
  // No more of the part than the rows could ever hold is tried.
  size_t fits = 0;
  size_t too_long = max_rows < SIZE_MAX / kMaxRowBytes ? std::min(shortened.size(), max_rows * kMaxRowBytes)
                                                       : shortened.size();
  auto best = with_part(0);
  if (best->cut) return whole;
  while (too_long - fits > 1) {
    const size_t middle = fits + (too_long - fits) / 2;
    auto tried = with_part(middle);
    if (tried->cut) {
      too_long = middle;
    } else {
      fits = middle;
      best = std::move(tried);
    }
  }
  return best;
}

std::shared_ptr<const Galley> lay_out_text(std::string_view text, ImFont* face, float font_size, ImU32 colour,
                                           float wrap_width, size_t max_rows) {
  auto galley = std::make_shared<Galley>();
  galley->font = face;
  galley->font_size = font_size;
  galley->colour = colour;
  const float width = wrap_width >= kMinWrapWidth ? wrap_width : kMinWrapWidth;  // NaN counts as too small
  max_rows = std::max<size_t>(1, max_rows);
  const Measure m{galley->font, font_size / galley->font->FontSize};

  if (text.empty()) return galley;
  bool cut = false;
  if (max_rows == 1) {
    const std::string_view line = fitting_line(m, text, width);
    cut = line.size() < text.size();
    galley->rows.emplace_back(cut ? with_ellipsis(m, line, width) : std::string(line));
  } else {
    std::string_view rest = text;
    while (!rest.empty() && galley->rows.size() < max_rows) {
      // Only as much of the text as the rows left can hold is searched and wrapped.
      const size_t room = max_rows - galley->rows.size();
      const size_t reach = room < SIZE_MAX / kMaxRowBytes ? room * kMaxRowBytes : std::string_view::npos;
      const std::string_view head = rest.substr(0, reach);
      const size_t newline = head.find('\n');
      std::string_view paragraph = head.substr(0, newline);
      std::string_view left;
      for (std::string_view row : wrap_paragraph(m, paragraph, width, room, &left)) {
        galley->rows.emplace_back(row);
      }
      if (paragraph.empty()) galley->rows.emplace_back();
      if (!left.empty()) {
        rest = left;
        break;
      }
      rest = newline == std::string_view::npos ? rest.substr(paragraph.size()) : rest.substr(newline + 1);
    }
    cut = !rest.empty();
    if (cut) galley->rows.back() = with_ellipsis(m, galley->rows.back(), width);
  }
  galley->cut = cut;
  float widest = 0;
  for (const std::string& row : galley->rows) widest = std::max(widest, m.width(row));
  galley->size = ImVec2(widest, font_size * static_cast<float>(galley->rows.size()));
  return galley;
}

void place_galley(const Galley& galley) {
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(galley.size.x, std::max(galley.size.y, galley.font_size)));
  galley.paint(*ImGui::GetWindowDrawList(), at);
}
