/*
 * Draws the Live TV screen's right panel for the channel selected in the Live list, or a tip card
 * when the selection is missing or out of range. channel_panel reads the selection and calls
 * app.fetch_guide for the channel's stream id. It then stacks two framed cards in one scroll area:
 * the actions card and the guide card. guide_card turns the App's cached guide state for a stream
 * id into a plain GuideCard value. The drawing helpers only read that value, so the guide's rules
 * stay apart from the ImGui calls.
 */
#include "ui/screens/channel_panel.hpp"

#include <algorithm>
#include <string>

#include "app/app.hpp"
#include "app/lists/guide_times.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/card_frame.hpp"
#include "ui/widgets/fonts.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/panels.hpp"
#include "ui/widgets/posters.hpp"
#include "ui/widgets/spinner.hpp"
#include "ui/widgets/text_format.hpp"
#include "ui/widgets/text_galley.hpp"

namespace {

constexpr ImU32 kOnAirColour = palette::rgb(0x00e5f0);
// At most this many programmes after the first go into the LATER list; guide_card stops at index 1
// + kLaterRows, exclusive.
constexpr size_t kLaterRows = 5;
// A name or a programme's title keeps to a few rows, so that "Watch now" stays in view in the narrow
// panel of the smallest window whatever the provider sends.
constexpr size_t kTitleRows = 3;
// Rows allowed for the "Channel N · group" line under the name.
constexpr size_t kChannelLineRows = 2;

// Both buttons sit side by side only when the wider label fits half the width less the 8-pixel
// gap; otherwise each is stacked at full width. Example: in a 300-pixel panel, half is (300 - 8) /
// 2 = 146, so both share a row only if neither label needs more than 146.
void channel_menu(float width, App& app, const Item& item) {
  constexpr std::string_view kCopyLabel = "\xF0\x9F\x93\x8B  Copy link";
  // Read from the App's key set each frame, so the label and colour flip on the frame after a
  // toggle.
  const bool favourite = app.favourite_item_keys().contains(item.key);
  ButtonLook look;
  look.fill = palette::raised_fill;
  look.text_colour = favourite ? palette::warning : palette::text;
  const char* favourite_label = favourite ? "\xE2\x98\x85  Favorite" : "\xE2\x98\x86  Add to favorites";
  // The panel narrows in a small window: when a label no longer fits half of the row, each button takes
  // a row of its own rather than running out of the panel.
  const float half = (width - 8) / 2;
  // Measured with the same look that styled_button draws with, so the fit test matches the drawn
  // widths.
  const bool side_by_side = std::max(button_width(favourite_label, look), button_width(kCopyLabel, look)) <= half;
  look.min_size = ImVec2(side_by_side ? half : width, 34);
  if (styled_button(favourite_label, look)) app.item_action(item, ItemAction::ToggleFavorite, false);
  if (side_by_side) ImGui::SameLine(0, 8);
  // Reset so the copy button keeps the normal text colour even when the favourite button used the
  // warning colour.
  look.text_colour = palette::text;
  const Response copy = styled_button(kCopyLabel, look);
  hover_text("Copy the stream address, e.g. to paste into another player");
  if (copy) app.item_action(item, ItemAction::CopyLink, false);
}

// The Dummy reserves a 2:1 box (full width by half width) so the layout advances past the logo,
// and poster_image then paints into that box. The final true fits the logo whole, as saved cards
// do for live channels.
void channel_actions(App& app, const Item& item) {
  const float width = ImGui::GetContentRegionAvail().x;
  const ImVec2 logo_min = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(width, 0.5f * width));
  poster_image(app.images.get(), logo_min, ImVec2(logo_min.x + width, logo_min.y + 0.5f * width), item.logo,
               item.name, 12, true);
  add_space(10);
  wrapped_label(item.name, TextStyle{19, palette::text, FontFamily::Bold}, false, kTitleRows);
  wrapped_label("Channel " + std::to_string(item.number) + "  \xC2\xB7  " + shown_name(item.group),
                TextStyle{13, palette::secondary_text}, false, kChannelLineRows);
  add_space(10);
  ButtonLook watch;
  watch.font_size = 15;
  watch.text_colour = IM_COL32_WHITE;
  watch.fill = palette::button;
  watch.rounding = 10;
  watch.min_size = ImVec2(width, 40);
  // Played with an empty subtitle.
  if (styled_button("\xE2\x96\xB6   Watch now", watch)) app.play_item(item, "");
  add_space(4);
  channel_menu(width, app, item);
}

// The 5-pixel track is always painted, and the fill only when width × fraction is positive, so a
// programme that has just started shows an empty track. Example: fraction 0.25 in 200 pixels fills
// 50.
void guide_progress(double fraction, const std::string& minutes_left) {
  const float width = ImGui::GetContentRegionAvail().x;
  const ImVec2 min = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(width, 5));
  ImDrawList& painter = *ImGui::GetWindowDrawList();
  painter.AddRectFilled(min, ImVec2(min.x + width, min.y + 5), palette::raised_fill, 3);
  const float filled = width * static_cast<float>(fraction);
  if (filled > 0) painter.AddRectFilled(min, ImVec2(min.x + filled, min.y + 5), palette::button, 3);
  label(minutes_left, TextStyle{12, palette::muted_text});
}

// Status and times share one row, followed by the title, the progress bar (on the air only) and
// the description when present. The LATER list follows only when there are later programmes, with
// one clock-and-title row each.
void guide_programmes(const GuideCard& card) {
  label(card.status, TextStyle{11, card.on_air ? kOnAirColour : palette::accent, FontFamily::Bold});
  ImGui::SameLine();
  label(card.times, TextStyle{12, palette::secondary_text});
  wrapped_label(card.title, TextStyle{15, palette::text, FontFamily::Bold}, false, kTitleRows);
  if (card.on_air) guide_progress(card.fraction, card.minutes_left);
  if (!card.description.empty())
    place_galley(*text_galley(card.description, 13, palette::secondary_text, ImGui::GetContentRegionAvail().x, 5));
  if (card.later.empty()) return;
  add_space(8);
  label("LATER", TextStyle{11, palette::muted_text, FontFamily::Bold});
  for (const GuideCard::Later& later : card.later) {
    label(later.clock, TextStyle{13, palette::accent, FontFamily::Monospace});
    ImGui::SameLine();
    place_galley(*text_galley(later.title, 13.5f, palette::icon, ImGui::GetContentRegionAvail().x, 1));
  }
}

// One GuideCard gives three outcomes. Loading shows the spinner beside a one-line note, any other
// note is wrapped, and no note means there is a programme to show.
void tv_guide(std::optional<uint64_t> stream_id, App& app) {
  label("TV GUIDE", TextStyle{11, palette::muted_text, FontFamily::Bold});
  add_space(4);
  const GuideCard card = guide_card(app, stream_id);
  const TextStyle note{kBodySize, palette::secondary_text};
  if (card.loading) {
    spinner(14, palette::accent);
    ImGui::SameLine();
    label(card.note, note);
  } else if (!card.note.empty()) {
    wrapped_label(card.note, note);
  } else {
    guide_programmes(card);
  }
}

void channel_tip() {
  label("\xF0\x9F\x93\xBA", TextStyle{30, palette::muted_text});
  add_space(4);
  label("Pick a channel", TextStyle{16, palette::text, FontFamily::Bold});
  wrapped_label("Click a channel to see what's on. Double-click, or press Enter, to watch it.",
                TextStyle{kBodySize, palette::secondary_text});
  add_space(6);
  wrapped_label("Tip: use the Up and Down keys to move through the list.", TextStyle{12, palette::muted_text});
}

}  // namespace

// The cases are tested in order: no stream id or no guide from the provider; no entry yet or still
// loading (both shown with the spinner); failed; ready but empty; otherwise the front entry
// becomes the main programme. Only the on-air case gets a fraction and minutes left.
GuideCard guide_card(const App& app, std::optional<uint64_t> stream_id) {
  GuideCard card;
  if (!stream_id || !app.provides_guide()) {
    card.note = "This playlist doesn't include a TV guide.";
    return card;
  }
  const auto found = app.catalogue.guide.find(*stream_id);
  // A missing entry counts as loading because channel_panel calls fetch_guide for the selected
  // channel in the same frame.
  if (found == app.catalogue.guide.end() || found->second.state.is_loading()) {
    card.loading = true;
    card.note = "Loading what's on\xE2\x80\xA6";
    return card;
  }
  if (found->second.state.is_failed()) {
    card.note = "The TV guide isn't available right now.";  // the error itself is not shown
    return card;
  }
  const std::vector<GuideEntry>& entries = *found->second.state.ready_value();
  if (entries.empty()) {
    card.note = "No guide information for this channel.";
    return card;
  }
  const int64_t now = app.services.unix_now();
  const GuideEntry& first = entries.front();
  // Example: with start 1000, now 999 gives "NEXT" and now 1000 gives "ON NOW".
  card.on_air = now >= first.start;
  card.status = card.on_air ? "ON NOW" : "NEXT";
  card.times = format_clock(first.start) + " \xE2\x80\x93 " + format_clock(first.stop);
  card.title = first.title;
  if (card.on_air) {
    card.fraction = guide_fraction(first.start, first.stop, now);
    card.minutes_left = std::to_string(guide_minutes_left(first.stop, now)) + " min left";
  }
  card.description = first.description;
  // Example: 4 entries give last = 4 and three later rows; 10 entries stop at last = 6, giving
  // rows 1 to 5.
  const size_t last = std::min(entries.size(), 1 + kLaterRows);
  for (size_t i = 1; i < last; ++i) card.later.push_back({format_clock(entries[i].start), entries[i].title});
  return card;
}

void channel_panel(App& app, const Catalog& shown) {
  const std::vector<Item>& live = shown.live.items;
  const std::optional<size_t> selected = app.list_state(Kind::Live).selected;
  // An index past the end of the list falls back to the tip card instead of reading out of range.
  if (!selected || *selected >= live.size()) {
    show_frame(kCardLook, channel_tip);
    return;
  }
  // Taken by value, so the lambdas below draw from their own Item rather than from the live
  // vector.
  const Item item = live[*selected];
  // Called on every frame the panel is shown, not just when the selection changes.
  if (item.stream_id) app.fetch_guide(*item.stream_id);
  ScrollSettings settings;
  settings.id = "channel panel";
  show_scroll_area(settings, [&] {
    show_frame(kCardLook, [&] { channel_actions(app, item); });
    add_space(12);
    show_frame(kCardLook, [&] { tv_guide(item.stream_id, app); });
  });
}
