/*
 * Builds the player menus' small widgets on Dear ImGui: option rows painted straight into the
 * window's draw list over a click area, a frameless close button, and the delay adjuster that
 * reads a player property and writes changes back through the App. Each widget draws and reports
 * its click in the same call. Only delay_adjuster changes state itself, through
 * app.adjust_property. Ids come from the row text or the property name, so rows in one id scope
 * need distinct texts or a pushed id, as track_rows does.
 */
#include "ui/player/menu_widgets.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <cstdio>
#include <optional>

#include "app/app.hpp"
#include "app/frame_steps.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/fonts.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/row_layout.hpp"
#include "ui/widgets/text_galley.hpp"

namespace {

constexpr float kRowHeight = 32;
constexpr float kRowRounding = 8;
constexpr float kTextLeft = 32;
constexpr float kMarkCentre = 16;
constexpr float kLabelSize = 13;

// Formats one double into a 64-byte stack buffer; snprintf truncates longer output instead of
// writing past it, and the result is copied into the returned string.
std::string formatted(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

// Claims the whole row as one click area before painting, so the Response and its hovered state
// are known when choosing the fill; a row scrolled out of view returns that response without
// painting anything.
Response option_row(std::string_view text, bool selected) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  const float width = std::max(1.0f, ImGui::GetContentRegionAvail().x);
  const Response row = click_area(window->GetID(text.data(), text.data() + text.size()), ImVec2(width, kRowHeight));
  if (!ImGui::IsItemVisible()) return row;
  ImDrawList& painter = *window->DrawList;
  const float middle = (row.min.y + row.max.y) / 2;
  if (selected) {
    painter.AddRectFilled(row.min, row.max, palette::highlight_fill, kRowRounding);
    constexpr std::string_view kMark = "\xE2\x9C\x94";  // ✔
    ImFont* face = font(FontFamily::Proportional, kLabelSize);
    const ImVec2 mark = text_size(face, kLabelSize, kMark);
    // The mark is centred on x = 16 px from the row's left and floored to whole pixels; the text
    // starts at 32 px, clear of it.
    painter.AddText(face, kLabelSize, ImVec2(std::floor(row.min.x + kMarkCentre - mark.x / 2), std::floor(middle - kLabelSize / 2)),
                    palette::accent, kMark.data(), kMark.data() + kMark.size());
  } else if (row.hovered) {
    painter.AddRectFilled(row.min, row.max, palette::raised_fill, kRowRounding);
  }
  const ImU32 colour = selected ? IM_COL32_WHITE : palette::icon;
  // The text gets width − 40 and one row: 32 px on the left for the mark plus 8 px at the right,
  // so long names stop short of the row's end.
  auto galley = text_galley(text, 13.5f, colour, width - 40, 1);
  galley->paint(painter, ImVec2(row.min.x + kTextLeft, std::floor(middle - galley->size.y / 2)));
  return row;
}

namespace {

constexpr std::string_view kCross = "\xE2\x9C\x96";  // ✖

ButtonLook close_button_look() {
  ButtonLook look;
  look.font_size = 12;
  look.text_colour = palette::secondary_text;
  look.fill = IM_COL32(0, 0, 0, 0);
  look.padding = ImVec2(6, 4);
  return look;
}

}  // namespace

void menu_close_button(bool& close) {
  const Response response = styled_button(kCross, close_button_look());
  hover_text("Close  (Esc)");
  if (response) close = true;
}

// Measured with the same look as menu_close_button, so a header can reserve exactly its width.
float menu_close_button_width() { return styled_button_size(kCross, close_button_look()).x; }

std::string delay_text(double seconds) {
  return formatted("%+.1f s", seconds);
}

// A threshold of 0.001 instead of an exact zero test means a value that sits only a floating
// remainder away from 0, such as 0.1 + 0.2 − 0.3 ≈ 5.6e-17, still counts as not resettable.
bool delay_resettable(double seconds) { return std::fabs(seconds) > 0.001; }

bool default_button(const char* text) {
  ImGui::PushStyleColor(ImGuiCol_Text, palette::text);
  const bool clicked = ImGui::Button(text);
  ImGui::PopStyleColor();
  return clicked;
}

// Text width plus the frame padding on both sides, the width ImGui::Button gives a single-line
// label; used to lay a row out from the right before its buttons are drawn.
float default_button_width(const char* text) {
  return ImGui::CalcTextSize(text).x + 2 * ImGui::GetStyle().FramePadding.x;
}

void delay_adjuster(App& app, std::string_view label_text, std::string_view property, std::string_view earlier,
                    std::string_view later) {
  PlayerControl* player = built_in_player(app);
  // Read once at the start, so the value shown and whether Reset is enabled reflect the property
  // before any click of this frame.
  const double value = player ? player->get_double(property).value_or(0.0) : 0.0;
  const std::string name(property);
  // The property name is the id scope, so the audio and subtitle adjusters reuse the same button
  // labels without clashing.
  ImGui::PushID(name.c_str());
  const float row_top = ImGui::GetCursorPosY();
  const float button_height = ImGui::GetFrameHeight();
  // Lowers the label so the 13 px text is vertically centred against the frame-height buttons of
  // the row.
  ImGui::SetCursorPosY(row_top + (button_height - kLabelSize) / 2);
  label(label_text, TextStyle{kLabelSize, palette::icon});

  // Laid out from the right end, as one right-to-left group: Reset, " + ", the value, " − ".
  const std::string shown = delay_text(value);
  ImFont* mono = font(FontFamily::Monospace, kMonospaceSize);
  const float value_width = text_size(mono, kMonospaceSize, shown).x;
  constexpr const char* kMinus = " \xE2\x88\x92 ";  // " − "
  // The group's width is measured before drawing so the first button can start at right − total.
  const float total = row_width(
      {default_button_width(kMinus), value_width, default_button_width(" + "), default_button_width("Reset")});
  const float right = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x;
  // Clamped to 0 so a region narrower than the group starts it at the left instead of at a
  // negative position.
  ImGui::SameLine(std::max(0.0f, right - total));
  ImGui::SetCursorPosY(row_top);
  if (default_button(kMinus)) app.adjust_property(property, -0.1);
  hover_text(earlier);
  ImGui::SameLine();
  ImGui::SetCursorPosY(row_top + (button_height - kMonospaceSize) / 2);
  label(shown, TextStyle{kMonospaceSize, palette::text, FontFamily::Monospace});
  ImGui::SameLine();
  ImGui::SetCursorPosY(row_top);
  if (default_button(" + ")) app.adjust_property(property, 0.1);
  hover_text(later);
  ImGui::SameLine();
  ImGui::SetCursorPosY(row_top);
  ImGui::BeginDisabled(!delay_resettable(value));
  if (default_button("Reset")) app.adjust_property(property, 0.0);
  ImGui::EndDisabled();
  ImGui::PopID();
}

// 1.25 gives "125%"; the "%%" in the format prints one percent sign.
std::string percent_label(double value) { return formatted("%.0f%%", value * 100); }
