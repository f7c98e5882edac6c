/*
 * Decides which player streams go to and whether it can start, for the sidebar line and the player
 * banner. player_status names the player from the choice, plays_built_in tells whether the
 * built-in player takes the stream, and shown_player_status combines both with the line text.
 * same_player_input compares fields one by one to tell whether an input has changed.
 */
#include "app/player/player_status.hpp"

#include <filesystem>

#include "text/white_space.hpp"

std::string custom_player_name(const std::string& path) {
  const std::filesystem::path program(path);
  // A path with no file name, such as one ending in a separator, gets the generic name;
  // "players/viewer.exe" gives "viewer".
  if (!program.has_filename()) return "custom player";
  std::string stem = program.stem().string();
  return stem.empty() ? "custom player" : stem;
}

PlayerStatus player_status(const PlayerStatusInput& input) {
  // An explicit choice reports only that player's readiness; the system default is never reported
  // as ready.
  switch (input.choice) {
    case PlayerChoice::Builtin: return {"KALDORA", input.built_in};
    case PlayerChoice::Vlc: return {"VLC", input.found.vlc.has_value()};
    case PlayerChoice::Mpv: return {"mpv", input.found.mpv.has_value()};
    case PlayerChoice::Custom: {
      // The same test the launcher makes before it starts the program.
      const std::string trimmed(trim_white_space(input.custom_player));
      return {custom_player_name(trimmed), !trimmed.empty() && is_program_file(trimmed)};
    }
    case PlayerChoice::System: return {"default app", false};
    case PlayerChoice::Auto: break;
  }
  // Auto takes the first one available: built-in, then VLC, then mpv, else the default app, not
  // ready.
  if (input.built_in) return {"KALDORA", true};
  if (input.found.vlc) return {"VLC", true};
  if (input.found.mpv) return {"mpv", true};
  return {"default app", false};
}

bool plays_built_in(const PlayerStatusInput& input) {
  return input.built_in && (input.choice == PlayerChoice::Auto || input.choice == PlayerChoice::Builtin);
}

namespace {

std::string status_line(bool built_in_plays, const PlayerStatus& status) {
  return built_in_plays ? "Built-in player ready" : "Plays in " + status.name;
}

}  // namespace

ShownPlayerStatus shown_player_status(const PlayerStatusInput& input) {
  ShownPlayerStatus shown{player_status(input), plays_built_in(input), {}};
  // The line needs the status and the built-in flag, so it is filled in last.
  shown.line = status_line(shown.built_in_plays, shown.status);
  return shown;
}

bool same_player_input(const PlayerStatusInput& a, PlayerChoice choice, const std::string& custom_player,
                       bool built_in, const FoundPlayers& found) {
  return a.choice == choice && a.custom_player == custom_player && a.built_in == built_in && a.found.vlc == found.vlc &&
         a.found.mpv == found.mpv;
}
