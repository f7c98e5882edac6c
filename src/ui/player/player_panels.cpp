/*
 * Draws the error and ended panels over the player area on one shared frame. centered_panel sets a
 * group 22 px inside a box centred across the area, runs the caller's body, then paints the
 * rounded fill and outline once the body's height is known. Each panel records its buttons' clicks
 * in its answer struct while the body runs, so the answer holds only this frame's presses.
 */
#include "ui/player/player_panels.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>

#include "ui/widgets/buttons.hpp"
#include "ui/widgets/input.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/text_galley.hpp"

namespace {

constexpr float kMaxPanelWidth = 470;
constexpr float kAreaInset = 40;
constexpr float kHalfNominalHeight = 110;  // the region reaches this far above and below the centre
constexpr float kMargin = 22;
constexpr float kRounding = 16;
constexpr float kTitleSize = 19;
constexpr float kWarningSize = 30;
constexpr float kDetailsSize = 12;
constexpr float kGapBeforeButtons = 10;

// Text wrapped at `width`, as many rows as it needs (a long failure text makes the panel grow).
void wrapped_text(std::string_view text, float size, ImU32 colour, float width) {
  // The largest size_t as the row limit lets the galley keep every wrapped row.
  place_galley(*text_galley(text, size, colour, width, std::numeric_limits<size_t>::max()));
}

// The shared frame: a panel `centered_panel_width` wide, centred on the area, its top 110 px above the
// area's centre; `body` lays out top-down inside the 22 px margin and the frame follows its height.
void centered_panel(ImVec2 area_min, ImVec2 area_max, const std::function<void(float inner_width)>& body) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  // In a skipped window nothing is laid out or painted, so the panel's answer keeps all its flags
  // false.
  if (window->SkipItems) return;
  const float width = centered_panel_width(area_max.x - area_min.x);
  const ImVec2 centre((area_min.x + area_max.x) / 2, (area_min.y + area_max.y) / 2);
  // Flooring keeps the frame's edges on whole pixels. Example: an area spanning 0..800 across and
  // 0..600 down gives width 470 and a top-left of (165, 190).
  const ImVec2 top_left(std::floor(centre.x - width / 2), std::floor(centre.y - kHalfNominalHeight));
  const float inner_width = std::max(0.0f, width - 2 * kMargin);

  // The slot is taken before the body draws and filled only after it, when the bottom edge is
  // known.
  PainterSlot frame(window->DrawList);
  const ImVec2 cursor_before = window->DC.CursorPos;
  ImGui::SetCursorScreenPos(ImVec2(top_left.x + kMargin, top_left.y + kMargin));
  ImGui::BeginGroup();
  ImGui::Dummy(ImVec2(inner_width, 0));  // the body's minimum width: the frame is exactly `width` wide
  body(inner_width);
  ImGui::EndGroup();
  // The bottom is the group's lower edge, or the top margin's line when the body is empty, plus
  // the bottom margin.
  const float bottom = std::max(ImGui::GetItemRectMax().y, top_left.y + kMargin) + kMargin;
  const ImVec2 bottom_right(top_left.x + width, bottom);
  frame.fill(window->ClipRect.Min, window->ClipRect.Max, [&](ImDrawList& painter) {
    painter.AddRectFilled(top_left, bottom_right, palette::window_fill, kRounding);
    painter.AddRect(top_left, bottom_right, palette::stroke, kRounding, 0, 1.0f);
  });
  // Restoring the cursor leaves the caller's layout as if the panel took no space.
  ImGui::SetCursorScreenPos(cursor_before);
}

}  // namespace

// Example: an area 300 wide gives 260, one 1000 wide gives 470, and below 40 wide the width is
// held at 0.
float centered_panel_width(float area_width) { return std::max(0.0f, std::min(area_width - kAreaInset, kMaxPanelWidth)); }

// VLC wins when both players were found.
std::string_view external_player_label(const FoundPlayers& found) {
  if (found.vlc) return "VLC";
  if (found.mpv) return "mpv";
  return "another app";
}

// The failure text wraps without a row limit, so a long message grows the panel downward from its
// fixed top.
ErrorPanelAnswer error_panel(ImVec2 area_min, ImVec2 area_max, const ErrorPanelInput& input) {
  ErrorPanelAnswer answer;
  centered_panel(area_min, area_max, [&](float inner_width) {
    label("\xE2\x9A\xA0", TextStyle{kWarningSize, palette::warning});
    label("This " + std::string(input.kind_word) + " couldn't be played",
          TextStyle{kTitleSize, palette::text, FontFamily::Bold});
    wrapped_text("It may be offline right now, or your provider may be limiting how many streams you can watch "
                 "at once.",
                 kBodySize, palette::secondary_text, inner_width);
    wrapped_text("Details: " + std::string(input.failure), kDetailsSize, palette::muted_text, inner_width);
    add_space(kGapBeforeButtons);
    answer.try_again = primary_button("\xF0\x9F\x94\x84  Try again").clicked;
    ImGui::SameLine();
    answer.open_elsewhere = secondary_button("Open in " + std::string(input.external_name)).clicked;
    ImGui::SameLine();
    answer.back = secondary_button("Back").clicked;
  });
  return answer;
}

// The item name wraps in full under the title, and the two buttons share one row.
EndedPanelAnswer ended_panel(ImVec2 area_min, ImVec2 area_max, std::string_view item_name) {
  EndedPanelAnswer answer;
  centered_panel(area_min, area_max, [&](float inner_width) {
    label("Finished", TextStyle{kTitleSize, palette::text, FontFamily::Bold});
    wrapped_text(item_name, kBodySize, palette::secondary_text, inner_width);
    add_space(kGapBeforeButtons);
    answer.watch_again = primary_button("\xE2\x9F\xB2  Watch again").clicked;
    ImGui::SameLine();
    answer.back = secondary_button("Back").clicked;
  });
  return answer;
}
