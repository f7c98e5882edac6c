#pragma once
// Playing a stream outside the window: finding installed VLC and mpv programs, and starting the
// player the user chose with the stream's address.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.hpp"
#include "store/model.hpp"

struct FoundPlayers {
  std::optional<std::string> vlc;
  std::optional<std::string> mpv;
};

// Where discovery looks. `root` prefixes the fixed system places ("/" on a real system; tests point it
// at a temporary folder); the variables are those of the process unless a test sets them.
struct PlayerSearchPlaces {
  std::filesystem::path root = "/";
  std::optional<std::string> home;           // HOME
  std::optional<std::string> xdg_data_home;  // XDG_DATA_HOME
  std::optional<std::string> path;           // PATH
};

PlayerSearchPlaces player_search_places_from_environment();

// True for a regular file (links followed) that may be executed.
bool is_program_file(const std::filesystem::path& path);

FoundPlayers find_external_players();
FoundPlayers find_external_players(const PlayerSearchPlaces& places);

// The first absolute folder of a ":"-separated list that holds `file_name` as a program file.
std::optional<std::string> find_on_path(std::string_view file_name, const std::optional<std::string>& path_list);

// Only network stream addresses are handed to another program: anything else could be read as an
// option or name a local file.
bool is_streamable_address(std::string_view address);

inline constexpr std::string_view kAddressRefused = "This address can't be opened in another player.";

// Each returns the player's label for the success toast, or the complete message for the error toast.
// VLC and mpv get the address inside a one-entry playlist file (mode 0600, in a private folder under the
// temporary folder) instead of on their command line, which every local user can read; the custom
// player and the default app get the address itself.
Result<std::string> launch_external_player(PlayerChoice choice, const std::string& custom_path,
                                           const FoundPlayers& found, const std::string& address,
                                           const std::string& title);
Result<std::string> launch_vlc(const std::string& vlc_path, const std::string& address, const std::string& title);
Result<std::string> launch_mpv(const std::string& mpv_path, const std::string& address, const std::string& title);
Result<std::string> launch_custom_player(const std::string& custom_path, const std::string& address);
Result<std::string> open_in_default_app(const std::string& address);

// Removes the playlist files handed to players during this run; called as the program exits.
void remove_player_playlists();
// Removes the hand-over folders of this user's earlier runs that have ended without removing them (a
// crash): each holds stream addresses with the provider's login. Called once at start.
void remove_stale_player_playlists();

// The label of a custom program: its file name without the last extension, or "your player".
std::string custom_player_label(const std::filesystem::path& program);
