/*
 * Draws the settings screen inside a column at most 760 px wide. The column holds the phone
 * pairing panel, framed cards for the video player, playlists, data, support and keyboard
 * shortcuts, then the version line and an update check. Edits work on a copy of app.store.settings
 * and go back through app.change_settings only when a control reports a change. kPlayerOptions and
 * player_option_descriptions are parallel: index i of one describes index i of the other, so both
 * must keep the same order.
 */
#include "ui/screens/settings.hpp"

#include <imgui.h>

#include <algorithm>

#include "app/app.hpp"
#include "platform/build_config.hpp"
#include "store/data_folder.hpp"
#include "ui/screens/pairing_panel.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/card_frame.hpp"
#include "ui/widgets/contact_links.hpp"
#include "ui/widgets/fonts.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/links.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/panels.hpp"
#include "ui/widgets/row_layout.hpp"
#include "ui/widgets/text_field.hpp"

// The order must match the six descriptions returned by player_option_descriptions.
const std::array<PlayerOption, 6> kPlayerOptions = {{
    {"Automatic", PlayerChoice::Auto},
    {"Built-in player", PlayerChoice::Builtin},
    {"VLC media player", PlayerChoice::Vlc},
    {"mpv", PlayerChoice::Mpv},
    {"Another program", PlayerChoice::Custom},
    {"Default app", PlayerChoice::System},
}};

// Shown as rows in this order; the same key may appear twice with different contexts.
const std::array<Shortcut, 16> kShortcuts = {{
    {"Ctrl + F", "Search"},
    {"Esc", "Clear search / close a window"},
    {"Up / Down", "Move through channels"},
    {"Enter", "Watch the selected channel"},
    {"F5", "Refresh the playlist"},
    {"Space", "Pause / play (in the player)"},
    {"F", "Full screen (in the player)"},
    {"Left / Right", "Seek 10 s, or change channel when live"},
    {"Page Up / Down", "Previous / next channel"},
    {"Up / Down", "Volume (in the player)"},
    {"M", "Mute (in the player)"},
    {"C / A", "Switch subtitles / audio language"},
    {"L", "Channel list (live TV)"},
    {"[ / ]", "Slower / faster (movies)"},
    {"S", "Screenshot"},
    {"I", "Stream info"},
}};

// The automatic line prefers the built-in player, then a found VLC, then a found mpv. For example,
// no built-in player with both VLC and mpv found gives "Uses VLC".
std::array<std::string, 6> player_option_descriptions(bool built_in, const std::optional<std::string>& player_error,
                                                      const FoundPlayers& found) {
  std::string automatic;
  if (built_in) {
    automatic = "Recommended. Uses the built-in player.";
  } else if (found.vlc) {
    automatic = "Recommended. Uses VLC.";
  } else if (found.mpv) {
    automatic = "Recommended. Uses mpv.";
  } else {
    automatic = "Recommended. Uses VLC or mpv when installed. Neither was found.";
  }
  return {
      automatic,
      player_error ? "Unavailable: " + *player_error : "Plays inside the app, with a mini player while you browse.",
      found.vlc ? "Found: " + *found.vlc : "Not installed",
      found.mpv ? "Found: " + *found.mpv : "Not installed",
      "Choose any video player installed on this computer.",
      "Uses whatever opens web links, usually your browser. Many live streams won't play there.",
  };
}

FileDialogRequest player_program_request() { return FileDialogRequest{"Choose a video player", "Programs", {}}; }

std::string version_line() {
  return "KALDORA VIEW player " + std::string(build_config::product_version()) +
         "  \xC2\xB7  Streaming is Kaldora.";
}

namespace {

constexpr float kColumnWidth = 760;
constexpr float kCardGap = 14;
constexpr float kIndent = 28;
const TextStyle kNote{12.5f, palette::muted_text};

// Every card is followed by the same gap, including the last one before the version line.
void settings_card(const char* title, const std::function<void()>& body) {
  show_frame(kCardLook, [&] {
    label(title, TextStyle{17, palette::text, FontFamily::Bold});
    body();
  });
  add_space(kCardGap);
}

// The one-line description under an option, indented under its label.
void player_option_text(const std::string& description) {
  ImGui::Indent(kIndent);
  label(description, kNote);
  ImGui::Unindent(kIndent);
}

bool player_option_row(const PlayerOption& option, Settings& settings) {
  // Pushing the choice as the ID keeps each radio button's ID separate from the others.
  ImGui::PushID(static_cast<int>(option.choice));
  const std::string text(option.label);
  const bool clicked = radio_button(text.c_str(), settings.player == option.choice);
  ImGui::PopID();
  // Writes only to the caller's copy; the caller decides whether to store it.
  if (clicked) settings.player = option.choice;
  return clicked;
}

bool custom_player_field(App& app, Settings& settings) {
  bool changed = false;
  ImGui::Indent(kIndent);
  ImGui::PushStyleColor(ImGuiCol_TextDisabled, palette::muted_text);
  ImGui::SetNextItemWidth(420);
  // Typing and browsing both count as a change; a cancelled file dialog leaves `changed` false.
  changed |= text_field("##custom_player", settings.custom_player, "/usr/bin/player");
  ImGui::PopStyleColor();
  ImGui::SameLine();
  if (plain_button("Browse\xE2\x80\xA6")) {
    // Any file may be chosen: the launcher tests whether it can be started, and the status shows it.
    if (std::optional<std::string> chosen = app.choose_file(player_program_request())) {
      settings.custom_player = *chosen;
      changed = true;
    }
  }
  ImGui::Unindent(kIndent);
  return changed;
}

void player_search_buttons(App& app) {
  // Reports the new list as a toast, unlike the banner's found-or-not search.
  if (plain_button("\xF0\x9F\x94\x84  Look for players again")) app.look_for_players(PlayerSearchToast::ListUpdated);
  ImGui::SameLine();
  if (link("Download VLC")) app.open_link(std::string(build_config::vlc_download_url()));
  ImGui::SameLine();
  if (link("Download mpv")) app.open_link(std::string(build_config::mpv_download_url()));
}

void player_settings(App& app) {
  label("Choose where streams play.", TextStyle{kBodySize, palette::secondary_text});
  add_space(10);
  const bool built_in = app.player_status_input().built_in;
  const auto descriptions = player_option_descriptions(built_in, app.playback.player_error, app.playback.found_players);
  // A copy, so the loop can edit freely and store once through change_settings.
  Settings settings = app.store.settings;
  bool changed = false;
  for (size_t i = 0; i < kPlayerOptions.size(); ++i) {
    changed |= player_option_row(kPlayerOptions[i], settings);
    player_option_text(descriptions[i]);
    // Checked against the copy, so the path field appears in the same frame that Custom is
    // clicked.
    if (kPlayerOptions[i].choice == PlayerChoice::Custom && settings.player == PlayerChoice::Custom) {
      changed |= custom_player_field(app, settings);
    }
    add_space(4);
  }
  if (changed) app.change_settings(settings);
  add_space(6);
  player_search_buttons(app);
}

void playback_options(App& app) {
  add_space(6);
  Settings settings = app.store.settings;
  bool changed = check_box("Update playlists automatically when they're more than 12 hours old", &settings.auto_refresh);
  label("Playlists are saved on this computer, so they open instantly next time.", kNote);
  add_space(8);
  // The checkbox shows the inverse of live_ts_only, and its result is written back inverted.
  bool hls = !settings.live_ts_only;
  if (check_box("Play live channels as HLS (smoother; falls back to MPEG-TS automatically)", &hls)) {
    settings.live_ts_only = !hls;
    changed = true;
  }
  if (changed) app.change_settings(settings);
}

// Three buttons in a row that wraps when the column is too narrow.
void storage_buttons(App& app) {
  // `which` ties each label to its action below.
  struct Action {
    const char* label;
    int which;
  };
  const Action actions[] = {{"\xF0\x9F\x93\x81  Open data folder", 0},
                            {"\xF0\x9F\x97\x91  Clear watch history", 1},
                            {"\xF0\x9F\x97\x91  Clear saved playlist data", 2}};
  const ButtonLook look = [] {
    ButtonLook plain;
    plain.text_colour = palette::text;
    return plain;
  }();
  // The right edge of the available region, against which each following button is tested before
  // it goes on the same line.
  const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
  bool first = true;
  for (const Action& action : actions) {
    if (!first) {
      ImGui::SameLine();
      // Wraps when the next button would pass the right edge. For example, right 800 with the
      // cursor at 560 and a 260 px button gives 820, so a new line starts.
      if (ImGui::GetCursorScreenPos().x + button_width(action.label, look) > right) ImGui::NewLine();
    }
    first = false;
    const bool clicked = plain_button(action.label).clicked;
    // The hover is attached to the third button whether or not it was clicked.
    if (action.which == 2) hover_text("Playlists will download again the next time you open them");
    if (!clicked) continue;
    if (action.which == 0) app.open_folder(data_dir());
    if (action.which == 1) app.clear_watch_history();
    if (action.which == 2) app.clear_saved_playlist_data();
  }
}

void storage_settings(App& app) {
  add_space(6);
  storage_buttons(app);
  // Shows the same folder that the first button opens.
  label("Stored in " + data_dir().string(), kNote);
}

void support_settings(App& app) {
  wrapped_label("Questions about your subscription, renewals or setup? Contact us.",
                TextStyle{kBodySize, palette::secondary_text});
  add_space(6);
  // Opens only a link that contact_links reports as chosen.
  if (std::optional<std::string> chosen = contact_links(contact_link_list())) app.open_link(*chosen);
}

void shortcut_rows() {
  for (const Shortcut& shortcut : kShortcuts) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    label(shortcut.key, TextStyle{kMonospaceSize, palette::accent, FontFamily::Monospace});
    ImGui::TableNextColumn();
    label(shortcut.action, TextStyle{kBodySize, palette::icon});
  }
}

void shortcuts_settings() {
  add_space(6);
  // Two columns with 28 px by 8 px cell spacing; shortcut_rows fills one row per entry.
  show_grid(GridSettings{"##shortcuts", 2, ImVec2(28, 8), false}, shortcut_rows);
}

// The phone pairing card opens the column.
void pairing_card(App& app) {
  // Also polls the pairing service while drawn, so the settings screen keeps pairing live.
  pairing_dialog(app);
  add_space(14);
}

}  // namespace

void settings_screen(App& app) {
  ImGui::PushStyleColor(ImGuiCol_Text, palette::text);
  // The column takes the narrower of 760 px and the available width.
  within_width(std::min(kColumnWidth, ImGui::GetContentRegionAvail().x), [&] {
    pairing_card(app);
    settings_card("Video player", [&] { player_settings(app); });
    settings_card("Playlists", [&] { playback_options(app); });
    settings_card("Your data", [&] { storage_settings(app); });
    settings_card("Help & support", [&] { support_settings(app); });
    settings_card("Keyboard shortcuts", shortcuts_settings);
    label(version_line(), TextStyle{12, palette::muted_text});
    // Passes false when started from this link.
    if (link("Check for updates")) app.check_updates(false);
    add_space(24);
  });
  ImGui::PopStyleColor();
}
