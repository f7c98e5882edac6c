#pragma once
// Where streams will play and whether that player can be used: the sidebar's status line and the
// player banner read it.
#include <cstdint>
#include <string>

#include "playback/external_players.hpp"
#include "store/model.hpp"

// What the toast says after a new look for installed players: that the list was updated (Settings), or
// whether a player was found (the player banner's "check again").
enum class PlayerSearchToast : uint8_t { ListUpdated, FoundOrNot };

struct PlayerStatus {
  std::string name;  // "KALDORA", "VLC", "mpv", the custom program's name or "default app"
  bool ready = false;
};

struct PlayerStatusInput {
  PlayerChoice choice = PlayerChoice::Auto;
  std::string custom_player;  // program path of the custom choice
  bool built_in = false;      // the built-in player was created
  FoundPlayers found;
};

// Everything the sidebar and the banner show of it, computed in one go.
struct ShownPlayerStatus {
  PlayerStatus status;
  bool built_in_plays = false;  // `plays_built_in`
  std::string line;             // "Built-in player ready" or "Plays in {name}"
};

ShownPlayerStatus shown_player_status(const PlayerStatusInput& input);

// The same choice, program path, built-in player and players found (compared in place, no copies).
bool same_player_input(const PlayerStatusInput& a, PlayerChoice choice, const std::string& custom_player,
                       bool built_in, const FoundPlayers& found);

// A custom player counts as ready only when the launcher could start it (a regular, executable file),
// so the ready dot never shows for a program that would fail to start.
PlayerStatus player_status(const PlayerStatusInput& input);

// The built-in player plays: it exists and the choice is Auto or Builtin.
bool plays_built_in(const PlayerStatusInput& input);

// The display name of a custom program path: its file name without the extension, "custom player"
// when the path names no file.
std::string custom_player_name(const std::string& path);
