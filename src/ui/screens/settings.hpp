#pragma once
// The settings: where streams play, the playlist options, the data folder and clearing stored data,
// the support links, the keyboard shortcuts, the version line and the update check. One column of
// cards drawn from the App every frame; every change is saved at once.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "playback/external_players.hpp"
#include "platform/file_dialog.hpp"
#include "store/model.hpp"

class App;

struct PlayerOption {
  std::string_view label;
  PlayerChoice choice;
};
// The six player options in the order shown (that of `PlayerChoice`).
extern const std::array<PlayerOption, 6> kPlayerOptions;

// The description under each option, in the same order: what Automatic would use, why the built-in
// player is missing, where VLC and mpv were found.
std::array<std::string, 6> player_option_descriptions(bool built_in, const std::optional<std::string>& player_error,
                                                      const FoundPlayers& found);

struct Shortcut {
  std::string_view key;
  std::string_view action;
};
// The keyboard shortcut table, in the order shown.
extern const std::array<Shortcut, 16> kShortcuts;

// What the path row's Browse asks of the file dialog: any file, since programs here have no extension.
FileDialogRequest player_program_request();

// The version line under the cards.
std::string version_line();

void settings_screen(App& app);
