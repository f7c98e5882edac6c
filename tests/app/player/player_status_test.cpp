/*
 * Checks which player the app names and whether it counts as ready. The answer depends on the
 * chosen mode, whether the built-in player exists and which external programs were found, and for
 * a custom player on the file at the given path. The custom cases create real files in a temporary
 * home, with and without execute permission, so readiness is decided by the file system.
 */
#include "app/player/player_status.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/temp_home.hpp"

namespace {

// One table row: the inputs (choice, built-in available, vlc found, mpv found) and the expected
// name, readiness and status line.
struct StatusCase {
  PlayerChoice choice;
  bool built_in;
  bool vlc;
  bool mpv;
  const char* name;
  bool ready;
  const char* line;
};

TEST(PlayerStatus, ByChoiceAndWhatExists) {
  // Auto prefers the built-in player, then a found vlc over a found mpv, then the default app. An
  // explicit choice keeps its name when that player is missing and reports not ready, and System
  // is not ready even with everything present.
  const StatusCase cases[] = {
      {PlayerChoice::Auto, true, false, false, "KALDORA", true, "Built-in player ready"},
      {PlayerChoice::Auto, false, false, true, "mpv", true, "Plays in mpv"},
      {PlayerChoice::Auto, false, true, true, "VLC", true, "Plays in VLC"},
      {PlayerChoice::Auto, false, false, false, "default app", false, "Plays in default app"},
      {PlayerChoice::Builtin, false, true, true, "KALDORA", false, "Plays in KALDORA"},
      {PlayerChoice::Builtin, true, false, false, "KALDORA", true, "Built-in player ready"},
      {PlayerChoice::Vlc, true, false, false, "VLC", false, "Plays in VLC"},
      {PlayerChoice::Vlc, false, true, false, "VLC", true, "Plays in VLC"},
      {PlayerChoice::Mpv, false, true, false, "mpv", false, "Plays in mpv"},
      {PlayerChoice::System, true, true, true, "default app", false, "Plays in default app"},
  };
  for (const StatusCase& c : cases) {
    PlayerStatusInput input;
    input.choice = c.choice;
    input.built_in = c.built_in;
    if (c.vlc) input.found.vlc = "/usr/bin/vlc";
    if (c.mpv) input.found.mpv = "/usr/bin/mpv";
    const ShownPlayerStatus shown = shown_player_status(input);
    SCOPED_TRACE(c.line);
    EXPECT_EQ(shown.status.name, c.name);
    EXPECT_EQ(shown.status.ready, c.ready);
    EXPECT_EQ(shown.line, c.line);
  }
}

TEST(PlayerStatus, CustomPlayerIsReadyOnlyWhenTheLauncherCouldStartIt) {
  TempHome home;
  const std::filesystem::path folder = home.path() / "players";
  std::filesystem::create_directories(folder);
  const std::filesystem::path program = folder / "myplayer.sh";
  const std::filesystem::path plain = folder / "notes.txt";
  std::ofstream(program) << "#!/bin/sh\n";
  std::ofstream(plain) << "text\n";
  // Only the script gets execute permission, which makes it the one path expected to be ready.
  chmod(program.c_str(), 0700);
  chmod(plain.c_str(), 0600);

  struct Case {
    std::string path;
    const char* name;
    bool ready;
  };
  // The name is the file name without its extension. An empty path, or one ending in a slash,
  // falls back to the generic name.
  const Case cases[] = {
      {program.string(), "myplayer", true},
      {"  " + program.string() + " ", "myplayer", true},  // trimmed, as the launcher does
      {plain.string(), "notes", false},                   // exists but cannot be executed
      {folder.string(), "players", false},                // a folder
      {(folder / "missing.bin").string(), "missing", false},
      {"", "custom player", false},
      {folder.string() + "/", "custom player", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    PlayerStatusInput input;
    input.choice = PlayerChoice::Custom;
    input.custom_player = c.path;
    const PlayerStatus status = player_status(input);
    EXPECT_EQ(status.name, c.name);
    EXPECT_EQ(status.ready, c.ready);
  }
}

}  // namespace
