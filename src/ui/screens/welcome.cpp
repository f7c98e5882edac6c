/*
 * Draws the welcome screen from top to bottom: the logo or a text fallback, three lines of
 * tagline, a row of two clickable choice cards, and then the pairing panel, the player banner and
 * a help box, each in a centred 618 px column. feature_line paints each card straight onto the
 * window's draw list over a click area and reports the click. A click on either card replaces the
 * app's open form with a new playlist form. The help box hands back any contact link clicked, and
 * the screen passes it to the app to open.
 */
#include "ui/screens/welcome.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "app/app.hpp"
#include "ui/screens/pairing_panel.hpp"
#include "ui/screens/player_banner_actions.hpp"
#include "ui/widgets/card_frame.hpp"
#include "ui/widgets/centred.hpp"
#include "ui/widgets/contact_links.hpp"
#include "ui/widgets/interaction.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/text_galley.hpp"

namespace {

constexpr float kCardWidth = 300;
constexpr float kCardHeight = 168;
constexpr float kCardGap = 18;
// 618 is 2 x 300 + 18, so the lower column is exactly as wide as the pair of cards above it.
constexpr float kColumnWidth = 618;

// The logo is drawn 190 px tall with its aspect ratio kept: a 400 x 200 texture is drawn at 380 x
// 190. If there is no texture or either side is zero, the text label is shown instead, which also
// keeps the division off a zero height.
void welcome_logo(const App& app) {
  const Texture* logo = app.brand.logo.get();
  if (logo != nullptr && logo->width > 0 && logo->height > 0) {
    const ImVec2 size(190.0f * static_cast<float>(logo->width) / static_cast<float>(logo->height), 190.0f);
    centre_next(size.x);
    ImGui::Image(logo->imgui_id(), size);
    return;
  }
  wrapped_label("KALDORA VIEW", TextStyle{36, palette::text, FontFamily::Bold}, true);
}

void welcome_choices(App& app) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  // The cursor is moved on the window directly so that the card row starts centred. With 800 px
  // available, the gap is (800 - 618) / 2 = 91.
  window->DC.CursorPos.x += welcome_choices_gap(ImGui::GetContentRegionAvail().x);
  const bool paste = feature_line(kCardWidth, "\xF0\x9F\x93\x8B", "Paste your link",
                                  "The one link we sent you after you subscribed. Easiest: just paste it.");
  ImGui::SameLine(0, kCardGap);
  const bool login = feature_line(kCardWidth, "\xF0\x9F\x94\x91", "Log in",
                                  "Server address, username and password, if you received those instead.");
  // Both open the link form; its tab strip leads on to the login fields.
  if (paste || login) app.dialogs.form = new_playlist_form();
}

void welcome_help_box(App& app) {
  FrameLook look;
  look.margin_x = 16;
  look.margin_y = 16;
  look.fill = palette::window_fill;
  look.outline = palette::stroke;
  look.rounding = 12;
  look.full_width = true;
  std::optional<std::string> chosen;
  // show_frame returns only the frame's rectangle, so the link the body picks is passed out
  // through the captured `chosen`. The link is opened only after the frame has been closed.
  show_frame(look, [&] { chosen = help_panel("No subscription yet, or need help?"); });
  if (chosen) app.open_link(*chosen);
}

void welcome_content(App& app) {
  add_space(24);
  welcome_logo(app);
  add_space(10);
  wrapped_label("Streaming is Kaldora.", TextStyle{22, palette::accent, FontFamily::Bold}, true);
  add_space(4);
  wrapped_label("Live sports, movies and series in up to 4K.", TextStyle{15, palette::secondary_text}, true);
  wrapped_label("Paste the link we sent you on WhatsApp to start watching.", TextStyle{15, palette::secondary_text},
                true);
  add_space(26);
  welcome_choices(app);
  add_space(18);
  centred_area(kColumnWidth, [&] { pairing_dialog(app); });
  add_space(18);
  centred_area(kColumnWidth, [&] { show_player_banner(app, true); });  // always shown here
  add_space(14);
  centred_area(kColumnWidth, [&] { welcome_help_box(app); });
}

}  // namespace

// The title is pushed as an id scope, so two cards with different titles get different "card" ids.
// The click is sensed before the visibility check, so a card scrolled out of view still reports
// its click.
bool feature_line(float width, std::string_view icon, std::string_view title, std::string_view text) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (window->SkipItems) return false;
  ImGui::PushID(title.data(), title.data() + title.size());
  const Response card = click_area(ImGui::GetID("card"), ImVec2(width, kCardHeight));
  ImGui::PopID();
  if (!ImGui::IsItemVisible()) return card.clicked;
  ImDrawList& painter = *window->DrawList;
  const ImVec2 at = card.min;
  // Hovering changes both the fill and the outline: the button colour at 1.5 px replaces the 1 px
  // stroke.
  painter.AddRectFilled(card.min, card.max, card.hovered ? palette::raised_fill : palette::window_fill, 16);
  if (card.hovered) {
    painter.AddRect(card.min, card.max, palette::button, 16, 0, 1.5f);
  } else {
    painter.AddRect(card.min, card.max, palette::stroke, 16, 0, 1.0f);
  }
  // The 42 px icon tile is inset 20 px from the card's corner. The icon is centred on the tile's
  // midpoint, 21 px in from each side.
  const ImVec2 tile(at.x + 20, at.y + 20);
  painter.AddRectFilled(tile, ImVec2(tile.x + 42, tile.y + 42), palette::highlight_fill, 11);
  ImFont* icon_face = font(FontFamily::Proportional, 19);
  const ImVec2 icon_size = text_size(icon_face, 19, icon);
  painter.AddText(icon_face, 19, ImVec2(tile.x + 21 - icon_size.x / 2, tile.y + 21 - icon_size.y / 2), palette::accent,
                  icon.data(), icon.data() + icon.size());
  // The title is placed at y + 78 and the text block at y + 104. The text wraps to width - 40,
  // which leaves 20 px on each side, and stops at three rows.
  painter.AddText(font(FontFamily::Proportional, 16.5f), 16.5f, ImVec2(at.x + 20, at.y + 78), palette::text,
                  title.data(), title.data() + title.size());
  text_galley(text, 13, palette::secondary_text, width - 40, 3)->paint(painter, ImVec2(at.x + 20, at.y + 104));
  return card.clicked;
}

// Half of what is left after two cards and the gap, clamped at zero, then rounded to the nearest
// 1/32 px. For example, 800.1 gives 91.05, which rounds to 2914 / 32 = 91.0625.
float welcome_choices_gap(float available_width) {
  const float gap = std::max(0.0f, (available_width - 2 * kCardWidth - kCardGap) / 2);
  return std::round(gap * 32.0f) / 32.0f;
}

std::optional<std::string> help_panel(std::string_view title) {
  // The frame around it is as wide as the available width already.
  ImGui::BeginGroup();
  label(title, TextStyle{kBodySize, palette::text, FontFamily::Bold});
  label("Plans start at $9/month. Our team answers 24/7 on WhatsApp.", TextStyle{13, palette::secondary_text});
  add_space(4);
  std::optional<std::string> chosen = contact_links(contact_link_list());
  ImGui::EndGroup();
  return chosen;
}

void welcome_screen(App& app) { welcome_content(app); }
