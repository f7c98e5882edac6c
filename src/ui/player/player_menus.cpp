/*
 * Draws the player's subtitles, audio and playback menus, and hands the channel list its turn, all
 * from show_player_menu, which picks the open one from app.playback.player_menu. Each menu body
 * runs inside player_menu_frame, which pins a framed window near the bottom-right, draws the
 * header with its close button, and sizes a scroll area from the height its content had last
 * frame. The bodies read current values from the App and the built-in player and write choices
 * back through App methods, or straight into app.playback for the stream info toggle. Closing
 * through the header clears the open menu.
 */
#include "ui/player/player_menus.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/app.hpp"
#include "app/frame_steps.hpp"
#include "playback/mpv_options.hpp"
#include "playback/track_label.hpp"
#include "ui/player/channel_list.hpp"
#include "ui/player/control_bar.hpp"
#include "ui/player/menu_widgets.hpp"
#include "ui/player/overlay.hpp"
#include "ui/player/player_panels.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/chips.hpp"
#include "ui/widgets/fonts.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/panels.hpp"
#include "ui/widgets/slider.hpp"

namespace {

constexpr float kContentWidth = 330;
constexpr float kMargin = 16;
// With pivot (1, 1) the menus' bottom-right corner sits 24 px from the right edge and 118 px above
// the bottom.
const ImVec2 kCornerOffset(-24, -118);
constexpr ImU32 kCaptionColour = palette::icon;

const TextStyle kCaption{13, kCaptionColour};
const TextStyle kNote{13, palette::secondary_text};
const TextStyle kHint{12, palette::muted_text};

// Before an item `width` wide in a left-to-right row that wraps: the item stays on the line when it fits
// there, else it starts the next one.
void next_in_wrapping_row(float width, bool first) {
  // The first item never gets SameLine, so a row does not start beside whatever came before it.
  if (first) return;
  ImGui::SameLine();
  if (ImGui::GetContentRegionAvail().x < width) ImGui::NewLine();
}

float chip_width(std::string_view text) {
  ImFont* face = font(FontFamily::Proportional, 13);
  // A default ButtonLook's padding on both sides of the 13 px text width.
  return text_size(face, 13, text).x + 2 * ButtonLook{}.padding.x;
}

void separator() {
  add_space(-5);  // 6 px around the line instead of the usual item spacing
  ImGui::Separator();
  add_space(-5);
}

// The header row: the title and, at the right end, the close button.
void player_menu_header(const char* title, bool& close) {
  const float top = ImGui::GetCursorPosY();
  label(title, TextStyle{16, palette::text, FontFamily::Bold});
  // The offset is measured from the content start, so the close button's right edge lands at
  // kContentWidth, the scroll area's right edge.
  ImGui::SameLine(kContentWidth - menu_close_button_width());
  ImGui::SetCursorPosY(top);
  menu_close_button(close);
}

// The window shared by the three menus: fixed above the toolbar, framed, the header, then the body in a
// scroll area no taller than the window allows. The area takes the height its content had in the last
// frame; when that changed, two more frames are asked for at once, so the window settles at its new size
// (the area's, then the window's own fit) without waiting for the next scheduled repaint.
template <class Body>
bool player_menu_frame(App& app, const char* id, const char* title, Body body) {
  anchor_next_window(ImVec2(1, 1), kCornerOffset);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, palette::rgb(0x140d28, 245));
  ImGui::PushStyleColor(ImGuiCol_Border, palette::stroke);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kMargin, kMargin));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 14);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1);
  ImGui::Begin(id, nullptr, kOverlayFlags);
  ImGui::PopStyleVar(3);
  ImGui::PopStyleColor(2);
  bool close = false;
  player_menu_header(title, close);
  // Brings the gap below the header to 4 px by taking the usual item spacing out of it.
  add_space(4 - ImGui::GetStyle().ItemSpacing.y);
  ImGuiStorage& storage = *ImGui::GetStateStorage();
  const ImGuiID height_key = ImGui::GetID("##body height");
  const ImGuiID settling_key = ImGui::GetID("##settling frames");
  const float limit = menu_body_max_height(ImGui::GetMainViewport()->Size.y);
  // The first frame has no stored height and starts at the limit; later frames reuse last frame's
  // content height, kept between 1 px and the limit so the area is never zero tall.
  const float used = std::clamp(storage.GetFloat(height_key, limit), 1.0f, limit);
  ScrollSettings settings;
  settings.id = "##menu body";
  settings.size = ImVec2(kContentWidth, used);
  const ScrollOutput out = show_scroll_area(settings, body);
  // Stored unclamped; it is clamped when read next frame.
  storage.SetFloat(height_key, out.content_size.y);
  int settling = storage.GetInt(settling_key, 0);
  // E.g. content grows from 200 to 260 px under a 500 px limit: 260 ≠ 200, so settling becomes 2
  // and two immediate repaints follow, the first giving the area 260 px, the second letting the
  // auto-resizing window fit it.
  if (std::clamp(out.content_size.y, 1.0f, limit) != used) settling = 2;
  if (settling > 0) {
    app.ctx.waker->request_repaint_after(0);
    // The counter drops by one per repainted frame; at 0 the menu waits for ordinary repaints
    // again.
    storage.SetInt(settling_key, settling - 1);
  }
  ImGui::End();
  return close;
}

void speed_chips(App& app) {
  PlayerControl* player = built_in_player(app);
  // Without the built-in player, or without a speed value from it, 1.0 counts as current.
  const double current = player ? player->get_double("speed").value_or(1.0) : 1.0;
  bool first = true;
  for (double speed : kMenuSpeeds) {
    const std::string text = speed_chip_label(speed);
    next_in_wrapping_row(chip_width(text), first);
    first = false;
    if (choice_chip(text, speed_chip_selected(current, speed))) app.set_speed(speed);
  }
}

void aspect_chips(App& app) {
  constexpr std::pair<AspectMode, const char*> kModes[] = {{AspectMode::Original, "Original"},
                                                          {AspectMode::Fill, "Fill"},
                                                          {AspectMode::Stretch, "Stretch"},
                                                          {AspectMode::Wide16x9, "16:9"},
                                                          {AspectMode::Classic4x3, "4:3"}};
  bool first = true;
  for (const auto& [mode, text] : kModes) {
    next_in_wrapping_row(chip_width(text), first);
    first = false;
    if (choice_chip(text, app.playback.aspect_mode == mode)) app.set_aspect_mode(mode);
  }
}

void sleep_timer_chips(App& app) {
  // Off is the only chip that can show selected; the minute chips are always drawn unselected, and
  // a running timer shows as the countdown line instead.
  if (choice_chip("Off", !app.playback.sleep_at)) app.set_sleep_timer(false, 0);
  for (uint32_t minutes : kSleepMinutes) {
    const std::string text = std::to_string(minutes) + " min";
    // Off is the row's first item, so every minute chip passes first = false and may join its
    // line.
    next_in_wrapping_row(chip_width(text), false);
    if (choice_chip(text, false)) app.set_sleep_timer(true, minutes);
  }
}

void open_elsewhere_buttons(App& app, const Item& item, const std::string& subtitle) {
  constexpr const char* kScreenshot = "\xF0\x9F\x93\xB7  Screenshot  (S)";
  if (default_button(kScreenshot)) app.take_screenshot();
  const std::string open_in = "Open in " + std::string(external_player_label(app.playback.found_players));
  next_in_wrapping_row(default_button_width(open_in.c_str()), false);
  if (default_button(open_in.c_str())) app.open_externally(item, subtitle);
  hover_text("Play this stream in a separate player instead");
}

// One option row per track, marked when selected; `choose` gets the track clicked.
template <class Choose>
void track_rows(const std::vector<Track>& tracks, Choose choose) {
  for (size_t i = 0; i < tracks.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    if (option_row(track_label(tracks[i], i), tracks[i].selected)) choose(tracks[i]);
    ImGui::PopID();
  }
}

void quality_rows(App& app) {
  const std::vector<Track> video = video_tracks(app.playback.tracks);
  // With one video track or none there is nothing to choose, so the Quality section is left out.
  if (video.size() <= 1) return;
  add_space(6);
  label("Quality", kCaption);
  track_rows(video, [&](const Track& track) { app.set_video_track(track); });
}

void sub_scale_slider(App& app) {
  double scale = app.store.settings.sub_scale;
  constexpr double kMin = 0.5, kMax = 2.5;
  std::string shown = percent_label(scale);
  // E.g. 1.25 gives "125%", whose lone '%' the slider would read as a format directive; "125%%"
  // prints one percent sign. percent_label always contains '%', so find never misses.
  shown.replace(shown.find('%'), 1, "%%");  // the slider reads its value text as a format
  ImGui::SetNextItemWidth(220);
  // NoRoundToFormat keeps the dragged value from being rounded to the whole percent the text
  // shows.
  const bool changed = slider("##sub size", ImGuiDataType_Double, &scale, &kMin, &kMax, shown.c_str(),
                              ImGuiSliderFlags_NoRoundToFormat);
  // Live while dragged; the library is written once, when the drag (or a typed value) ends.
  if (changed) app.set_sub_scale(scale, !ImGui::IsItemActive());
  if (ImGui::IsItemDeactivatedAfterEdit()) app.save_store();
}

}  // namespace

std::string speed_chip_label(double speed) { return shortest_number_text(speed) + "\xC3\x97"; }

// A 0.01 tolerance lets a speed read back as, say, 1.2500001 still mark the 1.25 chip.
bool speed_chip_selected(double current, double speed) { return std::fabs(current - speed) < 0.01; }

std::string sleep_countdown_text(double seconds_left) { return play_time_text(seconds_left); }

// Leaves 260 px of the screen for everything else, but never under 160 px: a 900 px screen gives
// 640, a 300 px one gives 160.
float menu_body_max_height(float screen_height) { return std::max(screen_height - 260, 160.0f); }

void audio_menu(App& app) {
  const std::vector<Track> audio = audio_tracks(app.playback.tracks);
  if (audio.empty()) label("No audio track information yet.", kNote);
  track_rows(audio, [&](const Track& track) { app.set_audio_track(track); });
  separator();
  delay_adjuster(app, "Sync", "audio-delay", "Play sound earlier", "Play sound later");
  add_space(4);
  label("If voices and lips don't match, adjust the sync.", kHint);
}

void playback_menu(App& app, const Item& item, const std::string& subtitle, bool live) {
  if (!live) {
    label("Speed", kCaption);
    speed_chips(app);
    add_space(6);
  }
  label("Picture", kCaption);
  aspect_chips(app);
  quality_rows(app);
  add_space(6);
  label("Sleep timer", kCaption);
  sleep_timer_chips(app);
  if (app.playback.sleep_at) {
    // sleep_at holds the end time on the gui clock, so the difference is the seconds left, shown
    // as m:ss or h:mm:ss; a time already past shows 0:00.
    label("\xF0\x9F\x92\xA4  Pausing in " + sleep_countdown_text(*app.playback.sleep_at - app.gui_time()),
          TextStyle{12, palette::accent});
  }
  separator();
  ImGui::PushStyleColor(ImGuiCol_Text, palette::text);
  // show_stats is written directly through the pointer; the on-top flag goes through a local copy
  // so only set_always_on_top changes it.
  check_box("Show stream info  (I)", &app.playback.show_stats);
  bool on_top = app.playback.always_on_top;
  if (check_box("Keep window on top", &on_top)) app.set_always_on_top(on_top);
  ImGui::PopStyleColor();
  add_space(4);
  open_elsewhere_buttons(app, item, subtitle);
}

void subtitles_menu(App& app) {
  const std::vector<Track> subtitles = subtitle_tracks(app.playback.tracks);
  const bool any_selected = std::any_of(subtitles.begin(), subtitles.end(), [](const Track& t) { return t.selected; });
  // Off is marked when no subtitle track is selected, and clicking it passes nullopt to turn
  // subtitles off.
  if (option_row("Off", !any_selected)) app.set_subtitle_track(std::nullopt);
  track_rows(subtitles, [&](const Track& track) { app.set_subtitle_track(track); });
  if (subtitles.empty()) label("This stream has no built-in subtitles.", kNote);
  add_space(4);
  if (default_button("\xF0\x9F\x93\x82  Load a subtitle file\xE2\x80\xA6")) app.load_subtitle_file();
  hover_text(".srt, .ass, .vtt");
  separator();
  label("Size", kCaption);
  sub_scale_slider(app);
  add_space(4);
  delay_adjuster(app, "Timing", "sub-delay", "Show subtitles earlier", "Show subtitles later");
  add_space(4);
  label("Your choice of language is remembered for other videos.", kHint);
}

bool subtitles_menu_window(App& app) {
  return player_menu_frame(app, "##subtitles menu", "Subtitles", [&] { subtitles_menu(app); });
}

bool audio_menu_window(App& app) {
  return player_menu_frame(app, "##audio menu", "Audio", [&] { audio_menu(app); });
}

bool playback_menu_window(App& app, const Item& item, const std::string& subtitle, bool live) {
  return player_menu_frame(app, "##playback menu", "Playback", [&] { playback_menu(app, item, subtitle, live); });
}

void show_player_menu(App& app) {
  if (!app.playback.player_menu || !app.playback.now_playing) return;
  const NowPlaying playing = *app.playback.now_playing;  // an entry may replace or end what plays
  const bool live = playing.item.kind == Kind::Live;
  bool close = false;
  switch (*app.playback.player_menu) {
    case PlayerMenu::Subtitles: close = subtitles_menu_window(app); break;
    case PlayerMenu::Audio: close = audio_menu_window(app); break;
    case PlayerMenu::Playback: close = playback_menu_window(app, playing.item, playing.subtitle, live); break;
    case PlayerMenu::ChannelList:
      // The channel list is drawn only for live items with a loaded catalogue, and returns before
      // the close handling and the activity stamp below.
      if (live && app.catalogue.catalog) channel_list(app);
      return;
  }
  // Resetting the optional keeps the menu from being drawn from the next frame on.
  if (close) app.playback.player_menu.reset();
  // Each frame one of the three menus is shown stamps last_activity with the gui time.
  app.playback.last_activity = app.gui_time();
}
