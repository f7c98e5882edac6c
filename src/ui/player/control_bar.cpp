/*
 * Draws the player's control bar. On top is a seek strip, only for non-live items with a known
 * length. Below it is a transport row from the left and a toolbar from the right, sharing one
 * centre line taken from the 26 px pause button. State lives in `app.playback`: `seek_drag`
 * carries a drag's position between frames and is turned into one seek on release, `player_menu`
 * records which menu button is open, and `last_activity` is renewed while dragging. Each part
 * draws only while something is playing. Helpers such as `play_time_text` and `strip_fraction` are
 * shared with other files.
 */
#include "ui/player/control_bar.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "app/app.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/fonts.hpp"
#include "ui/widgets/gradient.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/slider.hpp"

namespace {

constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kTransparent = IM_COL32(0, 0, 0, 0);
constexpr float kStripHeight = 22;
constexpr float kItemGap = 4;
constexpr float kGapAfterTransport = 10;
constexpr float kGapBeforeVolume = 10;
constexpr float kVolumeWidth = 110;
constexpr double kJumpSeconds = 10;

// Live means the now-playing item is of kind Live. With nothing playing, the answer is false.
bool live_item(const App& app) { return app.playback.now_playing && app.playback.now_playing->item.kind == Kind::Live; }

ButtonLook menu_button_look(bool open, std::string_view icon) {
  ButtonLook look;
  look.family = FontFamily::Bold;
  // The text "CC" uses 14 px, while the glyph icons use 18 px. An open menu's button is filled and
  // shows white text.
  look.font_size = icon == "CC" ? 14 : 18;
  look.text_colour = open ? kWhite : palette::icon;
  look.fill = open ? palette::button : kTransparent;
  look.rounding = 10;
  look.min_size = ImVec2(42, 38);
  return look;
}

// Places the cursor so that an item `height` high is centred on `centre_y`, from `x`.
void place(float x, float centre_y, float height) { ImGui::SetCursorScreenPos(ImVec2(x, std::floor(centre_y - height / 2))); }

// --- seek bar ----------------------------------------------------------------------------------------

void paint_seek_tooltip(ImDrawList& painter, float pointer_x, float strip_top, const std::string& text) {
  constexpr float kWidth = 64, kHeight = 22, kAbove = 16, kSize = 12;
  // A 64 × 22 box centred on the pointer, its centre 16 px above the strip's top.
  const ImVec2 min(pointer_x - kWidth / 2, strip_top - kAbove - kHeight / 2);
  const ImVec2 max(min.x + kWidth, min.y + kHeight);
  painter.AddRectFilled(min, max, IM_COL32(0, 0, 0, 200), 6);
  ImFont* face = font(FontFamily::Proportional, kSize);
  const float w = text_size(FontFamily::Proportional, kSize, text).x;
  painter.AddText(face, kSize, ImVec2(std::floor((min.x + max.x - w) / 2), std::floor((min.y + max.y - kSize) / 2)),
                  kWhite, text.c_str());
}

// `playback.seek_drag` holds both halves of the drag: set while the strip is dragged (the drag flag), holding
// the pointer's fraction 0 … 1 along the strip (the drag's fraction); empty when idle.
void seek_bar(App& app, float left, float top, float width) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  const ImRect strip(ImVec2(left, top), ImVec2(left + width, top + kStripHeight));
  const ImGuiID id = window->GetID("##seek_bar");
  ImGui::SetCursorScreenPos(strip.Min);
  ImGui::ItemSize(strip.GetSize());
  // A strip clipped out of view takes no input and draws nothing this frame.
  if (!ImGui::ItemAdd(strip, id)) return;
  bool hovered = false, held = false;
  ImGui::ButtonBehavior(strip, id, &hovered, &held);
  const bool ended = ImGui::IsItemDeactivated();  // released, over the strip or anywhere else
  const ImGuiIO& io = ImGui::GetIO();
  std::optional<float> pointer_x;
  // The pointer counts only while the strip is hovered, held or just released, and only when the
  // mouse position is valid.
  if ((held || hovered || ended) && ImGui::IsMousePosValid()) pointer_x = io.MousePos.x;
  const std::optional<float> fraction = strip_fraction(pointer_x, strip.Min.x, width);

  if (held) {
    // Renewed every held frame. If the pointer becomes invalid, the fraction is empty and so is
    // the drag.
    app.playback.seek_drag = fraction;
    app.playback.last_activity = app.gui_time();
  }
  if (ended) {
    // The target is fraction × length. Releasing at 0.25 of a 3600 s item seeks to 900 s.
    if (fraction) app.seek_to(static_cast<double>(*fraction) * app.playback.values.duration);
    app.playback.seek_drag.reset();  // seeking happens on release only, never while dragging
  }

  ImDrawList& painter = *window->DrawList;
  const bool lit = hovered || held;
  const float track_height = lit ? 6.0f : 4.0f;
  const float centre_y = (strip.Min.y + strip.Max.y) / 2;
  const ImVec2 track_min(strip.Min.x, centre_y - track_height / 2);
  const ImVec2 track_max(strip.Max.x, centre_y + track_height / 2);
  painter.AddRectFilled(track_min, track_max, IM_COL32(133, 133, 133, 60), 3);
  // A running drag decides what the bar shows. Otherwise it shows position ÷ length. A NaN becomes
  // 0, and anything else is held within 0 … 1.
  double shown = app.playback.seek_drag ? *app.playback.seek_drag : (app.playback.values.duration > 0 ? app.playback.values.time_pos / app.playback.values.duration : 0.0);
  shown = std::isnan(shown) ? 0.0 : std::clamp(shown, 0.0, 1.0);
  // At least one track height is filled, so at 0 a rounded stub of 4 px (6 px when lit) still
  // shows.
  const float played = std::max(width * static_cast<float>(shown), track_height);
  paint_gradient_rect(painter, track_min, ImVec2(track_min.x + played, track_max.y), 3, palette::button,
                      palette::magenta);
  // The knob, the tooltip and the hand cursor appear only while the strip is hovered or held.
  if (!lit) return;
  painter.AddCircleFilled(ImVec2(track_min.x + width * static_cast<float>(shown), centre_y), 7, kWhite);
  if (fraction) {
    // The tooltip gives the time under the pointer, not at the knob.
    paint_seek_tooltip(painter, *pointer_x, strip.Min.y, play_time_text(*fraction * app.playback.values.duration));
  }
  ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
}

// --- toolbar -----------------------------------------------------------------------------------------

enum class Tool : uint8_t { Fullscreen, Menu, Gap, Volume, Mute };

// One toolbar entry as plain data (texts are literals), so laying the bar out copies nothing.
struct ToolbarItem {
  // Width and height are measured when the item is built. `player_toolbar` lays items out from
  // these without drawing them first.
  Tool tool = Tool::Gap;
  float width = 0;
  float height = 0;
  PlayerMenu menu = PlayerMenu::Playback;  // for Tool::Menu
  std::string_view icon;
  std::string_view hover;
  float size = 0;  // of a round button
};

struct Toolbar {
  // `toolbar_items` adds at most 8 entries: four buttons, the optional channel list, the gap, the
  // volume slider and mute.
  std::array<ToolbarItem, 9> items;
  size_t count = 0;

  void add(const ToolbarItem& item) { items[count++] = item; }
};

std::string volume_hover(double volume) {
  char text[64];
  // Rounded to whole percent, so 99.6 shows as "Volume 100%".
  std::snprintf(text, sizeof text, "Volume %.0f%%  (Up / Down)", volume);
  return text;
}

void volume_slider(App& app) {
  // The slider edits a float copy. The App is told only on a change, with the value held within 0
  // … 150.
  float value = static_cast<float>(app.playback.values.volume);
  ImGui::SetNextItemWidth(kVolumeWidth);
  constexpr float kMin = 0.0f, kMax = 150.0f;
  if (slider("##volume", ImGuiDataType_Float, &value, &kMin, &kMax, "", ImGuiSliderFlags_NoInput)) {
    app.set_volume(std::clamp(static_cast<double>(value), double{kMin}, double{kMax}));
  }
  if (ImGui::IsItemHovered()) {
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    hover_text(volume_hover(app.playback.values.volume));  // written only while shown
  }
  if (ImGui::IsItemDeactivatedAfterEdit()) app.save_store();  // once a drag, not every frame of it
}

// The toolbar's items from its right end leftwards: fullscreen, playback settings, audio, subtitles,
// [channel list], a gap, the volume slider, mute.
Toolbar toolbar_items(const App& app) {
  Toolbar bar;
  auto round_button = [&](Tool tool, std::string_view icon, std::string_view hover, float size) {
    const ImVec2 extent = round_icon_button_size(icon, size);
    // The `menu` field is left at its default, since only Menu entries read it.
    bar.add({tool, extent.x, extent.y, PlayerMenu::Playback, icon, hover, size});
  };
  auto menu_button = [&](PlayerMenu menu, std::string_view icon, std::string_view hover) {
    // Measured with the look it will be drawn with, open or closed.
    const ImVec2 extent = styled_button_size(icon, menu_button_look(app.playback.player_menu == menu, icon));
    bar.add({Tool::Menu, extent.x, extent.y, menu, icon, hover, 0});
  };
  round_button(Tool::Fullscreen, "\xE2\x9B\xB6", app.playback.fullscreen ? "Exit full screen  (F or Esc)" : "Full screen  (F)",
               20);
  menu_button(PlayerMenu::Playback, "\xE2\x9A\x99", "Playback settings: speed, picture, sleep timer, more");
  menu_button(PlayerMenu::Audio, "\xF0\x9F\x8E\xA7", "Audio language  (A to switch)");
  menu_button(PlayerMenu::Subtitles, "CC", "Subtitles  (C to switch)");
  if (live_item(app)) menu_button(PlayerMenu::ChannelList, "\xF0\x9F\x93\xBA", "Channel list  (L)");
  // With the usual 4 px on each side, this leaves 14 px between the slider and the menu button to
  // its right.
  bar.add({Tool::Gap, kGapBeforeVolume - kItemGap, 0});
  bar.add({Tool::Volume, kVolumeWidth, ImGui::GetFrameHeight()});
  // The muted icon also shows at volume 0, but the hover text follows only the muted flag.
  const char* mute_icon = app.playback.values.muted || app.playback.values.volume <= 0 ? "\xF0\x9F\x94\x87" : "\xF0\x9F\x94\x8A";
  round_button(Tool::Mute, mute_icon, app.playback.values.muted ? "Unmute  (M)" : "Mute  (M)", 18);
  return bar;
}

void draw_tool(App& app, const ToolbarItem& item) {
  switch (item.tool) {
    case Tool::Fullscreen:
      if (round_icon_button(item.icon, item.hover, item.size)) app.set_fullscreen(!app.playback.fullscreen);
      return;
    case Tool::Menu: menu_toggle_button(app, item.menu, item.icon, item.hover); return;
    // A gap takes room but draws nothing.
    case Tool::Gap: return;
    case Tool::Volume: volume_slider(app); return;
    case Tool::Mute:
      if (round_icon_button(item.icon, item.hover, item.size)) app.toggle_mute();
      return;
  }
}

}  // namespace

void player_toolbar(App& app, float right, float centre_y) {
  // Each item's left edge is `x` less its width, with 4 px between items. From right = 1000, a 40
  // px button sits at 960 and the next item ends at 956.
  float x = right;
  const Toolbar bar = toolbar_items(app);
  for (size_t i = 0; i < bar.count; ++i) {
    const ToolbarItem& item = bar.items[i];
    x -= item.width;
    if (item.tool != Tool::Gap) {
      place(x, centre_y, item.height);
      draw_tool(app, item);
    }
    x -= kItemGap;
  }
}

namespace {

// --- transport ---------------------------------------------------------------------------------------

void transport_row(App& app, float left, float centre_y, bool with_seek_bar) {
  const bool live = live_item(app);
  float x = left;
  // Centres each button on the row at `x`, then moves `x` past it plus the 4 px gap.
  auto button = [&](const char* icon, const char* hover, float size) {
    const ImVec2 extent = round_icon_button_size(icon, size);
    place(x, centre_y, extent.y);
    const bool clicked = round_icon_button(icon, hover, size).clicked;
    x += extent.x + kItemGap;
    return clicked;
  };
  if (live) {
    if (button("\xE2\x8F\xAE", "Previous channel  (Page Up)", 20)) app.step_channel(-1);
  } else if (button("\xE2\x8F\xAA", "Back 10 seconds  (Left)", 20)) {
    app.seek_by(-kJumpSeconds);
  }
  // A single 26 px button, labelled Play or Pause from the paused flag.
  if (app.playback.values.paused ? button("\xE2\x96\xB6", "Play  (Space)", 26) : button("\xE2\x8F\xB8", "Pause  (Space)", 26)) {
    app.toggle_pause();
  }
  // The buttons after this one and the time text are drawn only while something plays.
  if (!app.playback.now_playing) return;
  if (live) {
    if (button("\xE2\x8F\xAD", "Next channel  (Page Down)", 20)) app.step_channel(+1);
  } else if (button("\xE2\x8F\xA9", "Forward 10 seconds  (Right)", 20)) {
    app.seek_by(kJumpSeconds);
  }
  // The last button left `x` 4 px past it. This raises the gap to 10 px before the text.
  x += kGapAfterTransport - kItemGap;
  if (live) {
    place(x, centre_y, 13);
    label("Watching for " + play_time_text(app.playback.values.time_pos), TextStyle{13, palette::secondary_text});
  } else if (with_seek_bar) {
    // During a drag the text follows the dragged position, not the playing one.
    const double position = app.playback.seek_drag ? *app.playback.seek_drag * app.playback.values.duration : app.playback.values.time_pos;
    place(x, centre_y, 14);
    label(play_time_text(position) + "  /  " + play_time_text(app.playback.values.duration), TextStyle{14, palette::icon});
  }
}

}  // namespace

std::string play_time_text(double seconds) {
  // Beyond about 292 billion years a whole number of seconds no longer fits: such a length is nonsense
  // anyway, so it is held at the largest one.
  constexpr double kLongest = 9.0e18;
  // NaN, negative and zero become 0, and fractions are cut off. 9.0e18 stays below the largest
  // int64 (about 9.22e18), so the cast cannot overflow.
  const int64_t whole = std::isnan(seconds) || seconds <= 0 ? 0 : static_cast<int64_t>(std::min(seconds, kLongest));
  const int64_t hours = whole / 3600, minutes = whole / 60 % 60, secs = whole % 60;
  char text[48];
  // Below an hour the form is m:ss, so 59.9 gives "0:59" and 600 gives "10:00". From an hour on it
  // is h:mm:ss, so 3725 gives "1:02:05".
  if (whole < 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(whole / 60), static_cast<long long>(secs));
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(secs));
  }
  return text;
}

std::optional<float> strip_fraction(std::optional<float> pointer_x, float left, float width) {
  // Written as !(width > 0) so that a NaN width is refused as well as zero and negative.
  if (!pointer_x || !(width > 0)) return std::nullopt;
  // With left = 100 and width = 200, a pointer at 150 gives 0.25, and one at 50 is held at 0.
  return std::clamp((*pointer_x - left) / width, 0.0f, 1.0f);
}

Response menu_toggle_button(App& app, PlayerMenu menu, std::string_view icon, std::string_view hover) {
  const bool open = app.playback.player_menu == menu;
  Response response = styled_button(icon, menu_button_look(open, icon));
  hover_text(hover);
  // Clicking the open menu's button closes it. Any other menu button opens its menu in place of
  // whatever was open.
  if (response.clicked) app.playback.player_menu = open ? std::nullopt : std::optional(menu);
  return response;
}

void control_bar(App& app, ImVec2 min, ImVec2 max) {
  if (!app.playback.now_playing) return;
  const float width = max.x - min.x;
  // A seek bar needs a non-live item with a positive length.
  const bool with_seek_bar = !live_item(app) && app.playback.values.duration > 0;
  if (with_seek_bar) {
    seek_bar(app, min.x, min.y, width);
  } else {
    app.playback.seek_drag.reset();  // a drag whose bar went away (the length became unknown) ends here
  }
  // The row starts below the 22 px strip plus item spacing, even when no strip is drawn.
  const float row_top = min.y + kStripHeight + ImGui::GetStyle().ItemSpacing.y;
  const float centre_y = row_top + round_icon_button_size("\xE2\x8F\xB8", 26).y / 2;
  transport_row(app, min.x, centre_y, with_seek_bar);
  // Checked again after the transport buttons, before the toolbar is drawn.
  if (!app.playback.now_playing) return;
  player_toolbar(app, max.x, centre_y);
}
