/*
 * The buttons share one path. lay_out_button measures the label in the look's font, grows that
 * size to the look's minimum, reserves the space at the cursor and senses the pointer over it. The
 * caller then paints the fill, the resting outline, the hover and press outline and, last, the
 * centred label. styled_button takes its fill from the look or from the theme's colour for the
 * current state, while primary_button paints a gradient instead. styled_button_size repeats the
 * same measuring, so a row placed ahead of time matches what is laid out later.
 */
#include "ui/widgets/buttons.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <limits>

#include "ui/widgets/palette.hpp"
#include "ui/widgets/gradient.hpp"

namespace {

constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kTransparent = IM_COL32(0, 0, 0, 0);
constexpr float kActionHeight = 36;
constexpr float kActionRounding = 9;

// Held takes priority over hovered, and hovered over resting.
ImU32 theme_fill(const Response& response) {
  ImGuiCol slot = response.held ? ImGuiCol_ButtonActive : response.hovered ? ImGuiCol_ButtonHovered : ImGuiCol_Button;
  return ImGui::GetColorU32(slot);
}

// `face` stays null when the window skips its items; visible() relies on that to skip painting.
struct LaidOutButton {
  Response response;
  ImFont* face = nullptr;
  ImVec2 text_size;
};

ImVec2 label_size(ImFont* face, std::string_view label, const ButtonLook& look) {
  return text_size(face, look.font_size, label);
}

// The width is the larger of the minimum and the text plus 2 x padding.x. The height uses the
// larger of the text height and the font size, so an empty label still gets a full line. For
// example, a 50 x 15 text at font size 15 with the default padding gives 74 x 27, and a 36 px
// minimum raises the height to 36.
ImVec2 button_size(ImVec2 text_size, const ButtonLook& look) {
  return ImVec2(std::max(look.min_size.x, text_size.x + 2 * look.padding.x),
                std::max(look.min_size.y, std::max(text_size.y, look.font_size) + 2 * look.padding.y));
}

// Places the button and senses it; painting is left to the caller so that it can go beneath the label.
LaidOutButton lay_out_button(std::string_view label, const ButtonLook& look) {
  LaidOutButton out;
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (window->SkipItems) return out;
  out.face = font(look.family, look.font_size);
  const char* begin = label.data();
  const char* end = begin + label.size();
  out.text_size = label_size(out.face, label, look);
  ImVec2 size = button_size(out.text_size, look);
  // The id is hashed from the whole label, so two buttons with the same label in the same id scope
  // share one id.
  const ImGuiID id = window->GetID(begin, end);
  ImVec2 min = window->DC.CursorPos;
  // padding.y is passed as the text baseline offset, so that text placed on the same line lines up
  // with the label.
  ImGui::ItemSize(size, look.padding.y);
  out.response = click_area_over(id, min, ImVec2(min.x + size.x, min.y + size.y));
  return out;
}

void paint_label(ImDrawList& painter, const LaidOutButton& button, std::string_view label, const ButtonLook& look) {
  const Response& r = button.response;
  // The label is centred vertically by the font size rather than by its measured height, and both
  // coordinates are snapped to whole pixels by adding 0.5 and flooring.
  ImVec2 at((r.min.x + r.max.x - button.text_size.x) / 2.0f, (r.min.y + r.max.y - look.font_size) / 2.0f);
  painter.AddText(button.face, look.font_size, ImVec2(IM_FLOOR(at.x + 0.5f), IM_FLOOR(at.y + 0.5f)), look.text_colour,
                  label.data(), label.data() + label.size());
}

bool visible(const LaidOutButton& button) { return button.face != nullptr && ImGui::IsItemVisible(); }

}  // namespace

Response styled_button(std::string_view label, const ButtonLook& look) {
  LaidOutButton button = lay_out_button(label, look);
  if (!visible(button)) return button.response;
  const Response& r = button.response;
  ImDrawList& painter = *ImGui::GetWindowDrawList();
  ImU32 fill = look.fill.value_or(theme_fill(r));
  // A fully transparent fill, such as kTransparent, is skipped rather than painted.
  if ((fill & IM_COL32_A_MASK) != 0) painter.AddRectFilled(r.min, r.max, fill, look.rounding);
  // The resting outline is left out while the button is hovered or held; paint_state_outline draws
  // the outline for those states.
  if (look.outline && !r.hovered && !r.held) painter.AddRect(r.min, r.max, *look.outline, look.rounding, 0, 1.0f);
  paint_state_outline(painter, r, look.rounding);
  paint_label(painter, button, label, look);
  return r;
}

ButtonLook primary_button_look() {
  ButtonLook look;
  look.family = FontFamily::Bold;
  look.text_colour = kWhite;
  // The transparent fill keeps styled_button from painting a background under this look;
  // primary_button paints its gradient in its place.
  look.fill = kTransparent;
  look.rounding = kActionRounding;
  look.min_size = ImVec2(0, kActionHeight);
  return look;
}

ButtonLook secondary_button_look() {
  ButtonLook look;
  look.text_colour = palette::text;
  look.fill = palette::raised_fill;
  look.rounding = kActionRounding;
  look.min_size = ImVec2(0, kActionHeight);
  return look;
}

float button_width(std::string_view label, const ButtonLook& look) { return styled_button_size(label, look).x; }

// Each style push is popped in the same count straight after the widget, so the colours affect
// only this widget.
bool radio_button(const char* label, bool selected) {
  ImGui::PushStyleColor(ImGuiCol_FrameBg, palette::raised_fill);
  const bool clicked = ImGui::RadioButton(label, selected);
  ImGui::PopStyleColor();
  return clicked;
}

bool check_box(const char* label, bool* value) {
  ImGui::PushStyleColor(ImGuiCol_FrameBg, palette::raised_fill);
  ImGui::PushStyleColor(ImGuiCol_Border, palette::stroke);
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
  const bool clicked = ImGui::Checkbox(label, value);
  ImGui::PopStyleVar();
  ImGui::PopStyleColor(2);
  return clicked;
}

Response primary_button(std::string_view label) {
  const ButtonLook look = primary_button_look();
  LaidOutButton button = lay_out_button(label, look);
  if (!visible(button)) return button.response;
  const Response& r = button.response;
  ImDrawList& painter = *ImGui::GetWindowDrawList();
  // The gradient goes in first, so the outline and the label lie on top of it.
  if (r.hovered) {
    paint_gradient_rect(painter, r.min, r.max, kActionRounding, palette::accent, palette::magenta);
  } else {
    paint_gradient_rect(painter, r.min, r.max, kActionRounding, palette::button, palette::rgb(0xc82ae2));
  }
  paint_state_outline(painter, r, kActionRounding);
  paint_label(painter, button, label, look);
  return r;
}

Response secondary_button(std::string_view label) { return styled_button(label, secondary_button_look()); }

// Without a fill in the look, styled_button falls back to the theme's colour for the button's
// state.
Response plain_button(std::string_view label, ImVec2 min_size) {
  ButtonLook look;
  look.text_colour = palette::text;
  look.min_size = min_size;
  look.rounding = ImGui::GetStyle().FrameRounding;
  return styled_button(label, look);
}

Response icon_button(std::string_view glyph, std::string_view hover) {
  ButtonLook look;
  look.font_size = 15;
  look.text_colour = palette::icon;
  look.fill = kTransparent;
  look.rounding = ImGui::GetStyle().FrameRounding;
  look.min_size = ImVec2(32, 32);
  Response r = styled_button(glyph, look);
  // The hover text follows styled_button so that it applies to the button, the last item
  // submitted.
  hover_text(hover);
  return r;
}

ImVec2 styled_button_size(std::string_view label, const ButtonLook& look) {
  return button_size(label_size(font(look.family, look.font_size), label, look), look);
}

namespace {

// The minimum size grows with the glyph: at size 20, for example, the button is at least 42 x 38.
ButtonLook round_icon_look(float size) {
  ButtonLook look;
  look.font_size = size;
  look.text_colour = kWhite;
  look.fill = kTransparent;
  look.rounding = 10;
  look.min_size = ImVec2(size + 22, size + 18);
  return look;
}

}  // namespace

Response round_icon_button(std::string_view icon, std::string_view hover, float size) {
  Response r = styled_button(icon, round_icon_look(size));
  hover_text(hover);
  return r;
}

// This uses the same look as round_icon_button, so the size it measures matches the button that is
// laid out.
ImVec2 round_icon_button_size(std::string_view icon, float size) { return styled_button_size(icon, round_icon_look(size)); }
