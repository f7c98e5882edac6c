/*
 * Draws the catalogue area while no catalogue is shown: a loading card with one row per progress
 * step and an overall bar, a prompt to choose a playlist, or the load error with retry, edit and
 * contact links. catalog_status_view picks one from the app's catalogue state, checking loading
 * before the error. The loading card is painted straight into the window's draw list and asks the
 * app's waker for repaints so its animations keep moving. The error view measures the height of
 * what follows its message in each frame and keeps it in window storage, so the next frame can fit
 * the message above it.
 */
#include "ui/screens/catalog_status.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>

#include "app/app.hpp"
#include "app/playlist_form.hpp"
#include "ui/widgets/animated_value.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/centred.hpp"
#include "ui/widgets/contact_links.hpp"
#include "ui/widgets/empty_state.hpp"
#include "ui/widgets/fonts.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/text_format.hpp"

namespace {

constexpr float kRowPitch = 44;
constexpr double kCardRepaintSeconds = 0.033;
constexpr float kErrorWidth = 520;
// Headings quote the playlist's name on two rows at most.
constexpr size_t kHeadingRows = 2;
// The height of what follows the error box (buttons, help line, contacts), until a frame has measured it.
constexpr float kErrorTailEstimate = 160;

// This snaps a value to 1/32 px: 10.3 becomes 330 / 32 = 10.3125.
float to_32nds(float pixels) { return std::round(pixels * 32.0f) / 32.0f; }

// The colour's red, green and blue are kept and only alpha is replaced. Opacity 0.6 gives
// lround(153) = 153, and opacities outside 0 to 1 clamp to 0 or 255.
ImU32 with_alpha(ImU32 colour, float opacity) {
  const int alpha = std::clamp(static_cast<int>(std::lround(255.0f * opacity)), 0, 255);
  return (colour & ~IM_COL32_A_MASK) | (static_cast<ImU32>(alpha) << IM_COL32_A_SHIFT);
}

void paint_state_sign(ImDrawList& painter, ImVec2 at, StepState state, double now) {
  // pulse runs between 0 and 1 with a period of 2π/3 s, about 2.1 s. The running ring grows from
  // radius 8 to 12 while fading from full opacity to 0.3.
  const float pulse = 0.5f + 0.5f * static_cast<float>(std::sin(3.0 * now));
  switch (state) {
    case StepState::Waiting: painter.AddCircle(at, 9, palette::stroke, 0, 1.5f); break;
    case StepState::Running:
      painter.AddCircle(at, 8 + 4 * pulse, with_alpha(palette::accent, 1 - 0.7f * pulse), 0, 2);
      painter.AddCircleFilled(at, 6, palette::accent);
      break;
    case StepState::Done: {
      painter.AddCircleFilled(at, 10, palette::success);
      // The tick is two lines meeting at corner, drawn in the sidebar fill over the success disc.
      const ImVec2 corner(at.x - 1.2f, at.y + 3.6f);
      painter.AddLine(ImVec2(at.x - 4.5f, at.y + 0.2f), corner, palette::sidebar_fill, 2.2f);
      painter.AddLine(corner, ImVec2(at.x + 4.8f, at.y - 3.4f), palette::sidebar_fill, 2.2f);
      break;
    }
    case StepState::Failed:
      painter.AddCircleFilled(at, 10, palette::raised_fill);
      painter.AddLine(ImVec2(at.x - 4, at.y), ImVec2(at.x + 4, at.y), palette::muted_text, 2);
      break;
  }
}

void paint_step_row(ImDrawList& painter, const ImRect& card, size_t index, const ProgressStep& step, double now) {
  // Row centres start 30 px below the card's top and step down by 44 px. The label sits 52 px from
  // the left, and the detail is right-aligned 18 px from the right edge.
  const float y = card.Min.y + 30 + kRowPitch * static_cast<float>(index);
  paint_state_sign(painter, ImVec2(card.Min.x + 28, y), step.state, now);
  ImFont* bold = font(FontFamily::Bold, 15);
  const ImU32 label_colour = step.state == StepState::Waiting ? palette::muted_text : palette::text;
  painter.AddText(bold, 15, ImVec2(card.Min.x + 52, y - 7.5f), label_colour, step.label.data(),
                  step.label.data() + step.label.size());
  const StepDetail detail = step_detail(step);
  ImFont* face = font(FontFamily::Proportional, 13.5f);
  const float width = text_size(face, 13.5f, detail.text).x;
  painter.AddText(face, 13.5f, ImVec2(card.Max.x - 18 - width, y - 6.75f), detail.colour, detail.text.data(),
                  detail.text.data() + detail.text.size());
}

void paint_overall_bar(ImDrawList& painter, const ImRect& card, float shown, uint64_t elapsed, double now) {
  // The track leaves 132 px on the right for the percentage and the elapsed clock.
  const float length = card.GetWidth() - 132;
  const ImVec2 track_min(card.Min.x + 18, card.Max.y - 26);
  const float bar_middle = track_min.y + 4;
  painter.AddRectFilled(track_min, ImVec2(track_min.x + length, track_min.y + 8), palette::raised_fill, 4);
  // At least 2% of the bar is filled, matching the floor in percent_text, so a bar at zero still
  // shows a sliver.
  const float filled = std::max(shown, 0.02f) * length;
  painter.AddRectFilled(track_min, ImVec2(track_min.x + filled, track_min.y + 8), palette::button, 4);

  // A highlight 50 px long sweeps across the filled part once every 1/0.7 s.
  const double sweep = 0.7 * now;
  const float u = static_cast<float>(sweep - std::floor(sweep));
  // start runs from 50 px before the track to the end of the filled part, so the highlight slides
  // fully in and out. from and to then clip it to the filled part.
  const float start = track_min.x + u * (filled + 50) - 50;
  const float from = std::max(start, track_min.x);
  const float to = std::min(start + 50, track_min.x + filled);
  if (to > from) painter.AddRectFilled(ImVec2(from, track_min.y), ImVec2(to, track_min.y + 8), with_alpha(palette::accent, 0.6f), 4);

  const std::string percent = percent_text(shown);
  painter.AddText(font(FontFamily::Bold, 15), 15, ImVec2(track_min.x + length + 12, bar_middle - 7.5f), palette::text,
                  percent.data(), percent.data() + percent.size());
  const std::string clock = elapsed_text(elapsed);
  ImFont* mono = font(FontFamily::Monospace, 12.5f);
  painter.AddText(mono, 12.5f, ImVec2(card.Max.x - 18 - text_size(mono, 12.5f, clock).x, bar_middle - 6.25f),
                  palette::muted_text, clock.data(), clock.data() + clock.size());
}

void loading_state(App& app, const std::string& playlist_name) {
  wrapped_label("Setting up \xE2\x80\x9C" + shown_name(playlist_name) + "\xE2\x80\x9D",
                TextStyle{21, palette::text, FontFamily::Bold}, true, kHeadingRows);
  add_space(4);
  wrapped_label("Large playlists can take a minute the first time. Everything is saved afterwards.",
                TextStyle{kBodySize, palette::secondary_text}, true);
  add_space(20);
  const LoadingState& load = *app.catalogue.loading;
  // A clock reading earlier than the start gives 0 seconds instead of wrapping.
  const double passed = app.services.monotonic_now() - load.started;
  const uint64_t elapsed = passed > 0 ? static_cast<uint64_t>(passed) : 0;
  std::vector<ProgressStep> steps;
  float fraction = 0;
  // Without a progress object, the card has no rows and an empty bar.
  if (load.progress) {
    steps = load.progress->snapshot();
    fraction = load.progress->fraction();
  }
  catalog_loading_view(steps, fraction, elapsed, app.gui_time());
  // A repaint every 33 ms keeps the pulse and the sweep moving while nothing else changes. Without
  // a waker, they move only when something else repaints.
  if (app.ctx.waker) app.ctx.waker->request_repaint_after(kCardRepaintSeconds);
}

void load_error_text(const std::string& error, size_t max_rows) {
  wrapped_label(error, TextStyle{kBodySize, palette::secondary_text}, true, max_rows);
}

// The error on as many rows as fit above `tail` px of what follows it, at least one: a long error
// never pushes the buttons and the contacts out of the window.
void load_error_box(const std::string& error, float tail) {
  const float room = ImGui::GetContentRegionAvail().y - tail;
  // The room is divided by kBodySize and floored, and at least one row is kept even when no room
  // is left.
  const size_t rows = static_cast<size_t>(std::max(1.0f, std::floor(room / kBodySize)));
  centred_area(kErrorWidth, [&] { load_error_text(error, rows); });
}

void load_error_buttons(App& app) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  // The buttons are indented by half of what is left beside a 280 px pair, rounded to 1/32 px and
  // never negative.
  window->DC.CursorPos.x += std::max(0.0f, to_32nds((ImGui::GetContentRegionAvail().x - 280) / 2));
  const bool retry = primary_button("\xF0\x9F\x94\x84  Try again").clicked;
  ImGui::SameLine();
  const bool edit = secondary_button("\xE2\x9C\x8F  Edit playlist").clicked;
  // Both clicks are read before either one is acted on.
  if (retry) app.refresh_playlist();
  if (edit) {
    // Edit opens the playlist form filled from the active playlist, and does nothing when no
    // playlist is active.
    if (const Playlist* active = app.active_playlist()) app.dialogs.form = PlaylistForm::from_playlist(*active);
  }
}

void load_error_contacts(App& app) {
  const std::vector<ContactLink>& links = contact_link_list();
  std::optional<std::string> chosen;
  centred_area(kErrorWidth, [&] {
    const float width = contact_links_width(links);
    // The links are centred only when they fit within the width available in the 520 px area.
    if (width <= ImGui::GetContentRegionAvail().x) centre_next(width);
    chosen = contact_links(links);
  });
  if (chosen) app.open_link(*chosen);
}

void error_state(App& app, const std::string& playlist_name, const std::string& error) {
  wrapped_label("\xE2\x9A\xA0", TextStyle{40, palette::warning}, true);
  add_space(8);
  wrapped_label("Couldn't load \xE2\x80\x9C" + shown_name(playlist_name) + "\xE2\x80\x9D",
                TextStyle{19, palette::text, FontFamily::Bold}, true, kHeadingRows);
  add_space(4);
  // What follows the box is measured in each frame for the next one's box.
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  const ImGuiID tail_id = window->GetID("##load-error-tail");
  // The first frame uses the 160 px estimate, and later frames use the height stored at the end of
  // the previous frame.
  load_error_box(error, window->StateStorage.GetFloat(tail_id, kErrorTailEstimate));
  const float tail_top = window->DC.CursorPos.y;
  add_space(14);
  load_error_buttons(app);
  add_space(18);
  wrapped_label("Still not working? Your subscription may have ended. We can help:",
                TextStyle{13, palette::secondary_text}, true);
  load_error_contacts(app);
  // This stores the height from the end of the box to here, under an id belonging to this window.
  window->StateStorage.SetFloat(tail_id, window->DC.CursorPos.y - tail_top);
}

}  // namespace

std::string load_size_text(uint64_t bytes) {
  constexpr uint64_t kMiB = 1'048'576;
  // Sizes below 1 MiB are shown in whole KB, at least 1, so 500 bytes show as 1 KB. 1,572,864
  // bytes show as 1.5 MB.
  if (bytes < kMiB) return std::to_string(std::max<uint64_t>(bytes / 1024, 1)) + " KB";
  char text[48];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / static_cast<double>(kMiB));
  return text;
}

StepDetail step_detail(const ProgressStep& step) {
  switch (step.state) {
    case StepState::Waiting: return {"Waiting", palette::muted_text};
    // Done and Failed steps show the step's own message.
    case StepState::Done: return {step.message, palette::secondary_text};
    case StepState::Failed: return {step.message, palette::muted_text};
    case StepState::Running: break;
  }
  if (step.downloaded > 0 && step.total > 0) {
    // The share is capped at 0.98, so a running step never shows 100%. The total shown is never
    // smaller than the amount downloaded. For example, 3 MiB of 10 MiB gives 3.0 MB, 10.0 MB and
    // 30%.
    const double share = std::min(static_cast<double>(step.downloaded) / static_cast<double>(step.total), 0.98);
    return {load_size_text(step.downloaded) + " of " + load_size_text(std::max(step.total, step.downloaded)) +
                " \xC2\xB7 " + std::to_string(std::lround(100.0 * share)) + "%",
            palette::accent};
  }
  // Without a known total, only the downloaded size is shown. Before any bytes arrive, the step's
  // message is shown, or the connecting text if it is empty.
  if (step.downloaded > 0) return {"Downloading " + load_size_text(step.downloaded) + "\xE2\x80\xA6", palette::accent};
  return {step.message.empty() ? std::string("Connecting\xE2\x80\xA6") : step.message, palette::accent};
}

std::string elapsed_text(uint64_t seconds) {
  char text[32];
  // Minutes are not wrapped into hours: 125 gives 2:05 and 3725 gives 62:05.
  std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                static_cast<unsigned long long>(seconds % 60));
  return text;
}

std::string percent_text(float shown_fraction) {
  // The percentage is floored, with a 2% minimum as in the bar: 0.456 gives 45%.
  return std::to_string(static_cast<int>(std::floor(100.0f * std::max(shown_fraction, 0.02f)))) + "%";
}

// The card is 44 px per step plus 46 px for the overall bar, so 4 steps give 222 px.
float loading_card_height(size_t steps) { return kRowPitch * static_cast<float>(steps) + 46; }

void catalog_loading_view(const std::vector<ProgressStep>& steps, float fraction, uint64_t elapsed_seconds,
                          double now) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  // Nothing is laid out when the window skips its items.
  if (window->SkipItems) return;
  // The card is at most 440 px wide, and 32 px narrower than the content region when that is
  // smaller.
  const float width = std::min(ImGui::GetContentRegionAvail().x - 32, 440.0f);
  const ImVec2 size(width, loading_card_height(steps.size()));
  centre_next(width);
  const ImVec2 min = window->DC.CursorPos;
  const ImRect card(min, ImVec2(min.x + size.x, min.y + size.y));
  const ImGuiID id = window->GetID("##load-card");
  // The card's space is reserved before ItemAdd, so the layout stays the same whether or not the
  // card is painted.
  ImGui::ItemSize(size);
  // The bar glides even while the card is scrolled away, so it is read before the visibility test.
  const float shown = animated_value(window->GetID("##load-bar"), fraction, 0.35f, now);
  if (!ImGui::ItemAdd(card, id)) return;
  ImDrawList& painter = *window->DrawList;
  // The clip rectangle reaches 4 px past the card so that the card's border stroke is not cut.
  painter.PushClipRect(ImVec2(card.Min.x - 4, card.Min.y - 4), ImVec2(card.Max.x + 4, card.Max.y + 4), true);
  painter.AddRectFilled(card.Min, card.Max, palette::window_fill, 14);
  painter.AddRect(card.Min, card.Max, palette::stroke, 14, 0, 1);
  for (size_t i = 0; i < steps.size(); ++i) paint_step_row(painter, card, i, steps[i], now);
  paint_overall_bar(painter, card, shown, elapsed_seconds, now);
  painter.PopClipRect();
}

void catalog_status_view(App& app, const std::string& playlist_name) {
  // The content starts 22% of the free height down, at least 40 px, rounded to 1/32 px.
  add_space(std::max(to_32nds(0.22f * ImGui::GetContentRegionAvail().y), 40.0f));
  if (app.catalogue.loading) {
    loading_state(app, playlist_name);
  } else if (!app.catalogue.load_error) {
    empty_state("\xF0\x9F\x93\x82", "Choose a playlist", "Pick a playlist from the menu on the left.");
  } else {
    error_state(app, playlist_name, *app.catalogue.load_error);
  }
}
