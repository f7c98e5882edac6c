#include "playback/external_players.hpp"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <simdjson.h>
#include <vector>

#include "platform/files.hpp"
#include "platform/process.hpp"
#include "text/ascii_case.hpp"
#include "text/utf8_text.hpp"
#include "text/white_space.hpp"

namespace fs = std::filesystem;

namespace {

// Environment values that are not UTF-8 cannot be shown or stored as text; such places are skipped.
std::optional<std::string> text_variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  std::string text(value);
  if (!simdjson::validate_utf8(text.data(), text.size())) return std::nullopt;
  return text;
}

bool usable_folder(const std::optional<std::string>& value) {
  return value && !value->empty() && fs::path(*value).is_absolute();
}

// The fixed system places, in search order, below the search root.
std::vector<fs::path> fixed_candidates(const PlayerSearchPlaces& places, std::string_view program,
                                       std::string_view flatpak_id) {
  auto rooted = [&](std::string_view absolute) { return places.root / fs::path(absolute).relative_path(); };
  std::vector<fs::path> candidates{
      rooted("/usr/bin") / program,
      rooted("/usr/local/bin") / program,
      rooted("/var/lib/flatpak/exports/bin") / flatpak_id,
  };
  std::optional<fs::path> user_data;
  if (usable_folder(places.xdg_data_home)) user_data = fs::path(*places.xdg_data_home);
  else if (usable_folder(places.home)) user_data = fs::path(*places.home) / ".local/share";
  if (user_data) candidates.push_back(*user_data / "flatpak/exports/bin" / flatpak_id);
  candidates.push_back(rooted("/snap/bin") / program);
  return candidates;
}

std::optional<std::string> find_player(const PlayerSearchPlaces& places, std::string_view program,
                                       std::string_view flatpak_id) {
  for (const fs::path& candidate : fixed_candidates(places, program, flatpak_id)) {
    if (is_program_file(candidate)) return candidate.string();
  }
  return find_on_path(program, places.path);
}


Result<std::string> start_player(const std::string& program, const std::vector<std::string>& args,
                                 std::string label, std::string_view failure_prefix) {
  Result<pid_t> started = start_program(program, args);
  if (!started) return Result<std::string>::failure(std::string(failure_prefix) + started.error());
  return label;
}

Result<std::string> refused() { return Result<std::string>::failure(std::string(kAddressRefused)); }

// The playlist files handed to VLC and mpv this run: a private folder made on first need. Touched on
// the GUI thread only.
struct Handover {
  std::optional<fs::path> folder;
  uint64_t files = 0;
};

Handover& handover() {
  static Handover state;
  return state;
}

// Still the folder this run made: a folder (not a link) of this user that no one else may enter.
bool is_private_folder(const fs::path& folder) {
  struct stat info {};
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & 0077) == 0;
}

constexpr std::string_view kHandoverPrefix = "kaldora-view-";

fs::path handover_base() {
  std::error_code ignored;
  fs::path base = fs::temp_directory_path(ignored);
  if (base.empty() || !base.is_absolute()) base = "/tmp";
  return base;
}

// The folder's name carries the process id of the run that made it ("kaldora-view-{pid}-" and six random
// characters), so that a later start can tell a crashed run's folder from a running one's.
Result<fs::path> handover_folder() {
  Handover& state = handover();
  if (state.folder && is_private_folder(*state.folder)) return *state.folder;
  const std::string name = std::string(kHandoverPrefix) + std::to_string(::getpid()) + "-XXXXXX";
  std::string pattern = (handover_base() / name).string();
  if (!::mkdtemp(pattern.data())) return Result<fs::path>::failure(std::strerror(errno));  // mode 0700
  state.folder = pattern;
  return *state.folder;
}

// A line of a playlist cannot hold a line break: the title's become blanks.
std::string one_line(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return text;
}

bool has_line_break(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// A one-entry playlist (mode 0600) with the title and the address, handed to VLC and mpv in place of the
// address: a provider's address carries the user name and password, and any local user can read a
// program's arguments.
Result<std::string> write_handover_playlist(const std::string& address, const std::string& title) {
  Result<fs::path> folder = handover_folder();
  if (!folder) return Result<std::string>::failure(folder.error());
  fs::path file = folder.value() / ("stream-" + std::to_string(++handover().files) + ".m3u");
  Result<Done> written = write_atomic(file, "#EXTM3U\n#EXTINF:-1," + one_line(title) + "\n" + address + "\n");
  if (!written) return Result<std::string>::failure(written.error());
  return file.string();
}

// Starts `program` with the address handed over in a playlist file, as its first argument, then `options`.
Result<std::string> start_with_playlist(const std::string& program, const std::string& address,
                                        const std::string& title, std::vector<std::string> options,
                                        std::string label, std::string_view failure_prefix) {
  if (!is_streamable_address(address) || has_line_break(address)) return refused();
  Result<std::string> playlist = write_handover_playlist(address, title);
  if (!playlist) return Result<std::string>::failure(std::string(failure_prefix) + playlist.error());
  options.insert(options.begin(), playlist.value());
  Result<std::string> started = start_player(program, options, std::move(label), failure_prefix);
  std::error_code ignored;
  if (!started) fs::remove(playlist.value(), ignored);
  return started;
}

}  // namespace

PlayerSearchPlaces player_search_places_from_environment() {
  PlayerSearchPlaces places;
  places.home = text_variable("HOME");
  places.xdg_data_home = text_variable("XDG_DATA_HOME");
  places.path = text_variable("PATH");
  return places;
}

bool is_program_file(const fs::path& path) {
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0) return false;
  return S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

FoundPlayers find_external_players() { return find_external_players(player_search_places_from_environment()); }

FoundPlayers find_external_players(const PlayerSearchPlaces& places) {
  FoundPlayers found;
  found.vlc = find_player(places, "vlc", "org.videolan.VLC");
  found.mpv = find_player(places, "mpv", "io.mpv.Mpv");
  return found;
}

std::optional<std::string> find_on_path(std::string_view file_name, const std::optional<std::string>& path_list) {
  if (!path_list) return std::nullopt;
  std::string_view rest = *path_list;
  while (true) {
    size_t colon = rest.find(':');
    std::string_view folder = rest.substr(0, colon);
    // Empty and relative entries would resolve against whatever the current folder happens to be.
    if (!folder.empty() && folder.front() == '/') {
      fs::path candidate = fs::path(folder) / file_name;
      if (is_program_file(candidate)) return candidate.string();
    }
    if (colon == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(colon + 1);
  }
}

bool is_streamable_address(std::string_view address) {
  static constexpr std::array<std::string_view, 9> kSchemes = {"http", "https", "rtmp", "rtmps", "rtsp",
                                                               "rtp",  "udp",   "srt",  "mms"};
  for (std::string_view scheme : kSchemes) {
    if (starts_with_ascii_nocase(address, scheme) && address.substr(scheme.size()).starts_with("://")) return true;
  }
  return false;
}

std::string custom_player_label(const fs::path& program) {
  if (!program.has_filename()) return "your player";
  std::string stem = program.stem().string();
  if (stem.empty()) return "your player";
  return utf8_lossy(stem);
}

Result<std::string> launch_vlc(const std::string& vlc_path, const std::string& address, const std::string& title) {
  return start_with_playlist(vlc_path, address, title,
                             {"--meta-title=" + title, "--one-instance", "--no-playlist-enqueue"}, "VLC",
                             "VLC couldn't be started: ");
}

Result<std::string> launch_mpv(const std::string& mpv_path, const std::string& address, const std::string& title) {
  return start_with_playlist(mpv_path, address, title, {"--force-media-title=" + title}, "mpv",
                             "mpv couldn't be started: ");
}

namespace {

// The process id in a hand-over folder's name, or none for any other name.
std::optional<pid_t> handover_owner(std::string_view name) {
  constexpr size_t kRandom = 6;
  if (!name.starts_with(kHandoverPrefix)) return std::nullopt;
  name.remove_prefix(kHandoverPrefix.size());
  if (name.size() < kRandom + 2 || name[name.size() - kRandom - 1] != '-') return std::nullopt;
  const std::string_view digits = name.substr(0, name.size() - kRandom - 1);
  if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return static_cast<pid_t>(std::stol(std::string(digits)));
}

bool process_runs(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

}  // namespace

void remove_stale_player_playlists() {
  std::error_code error;
  for (fs::directory_iterator entry(handover_base(), error), end; !error && entry != end; entry.increment(error)) {
    const std::optional<pid_t> owner = handover_owner(entry->path().filename().string());
    if (!owner || process_runs(*owner)) continue;
    struct stat info {};
    const fs::path& folder = entry->path();
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) continue;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
}

void remove_player_playlists() {
  Handover& state = handover();
  if (!state.folder) return;
  std::error_code ignored;
  fs::remove_all(*state.folder, ignored);
  state.folder.reset();
}

Result<std::string> launch_custom_player(const std::string& custom_path, const std::string& address) {
  if (!is_streamable_address(address)) return refused();
  std::string trimmed(trim_white_space(custom_path));
  if (trimmed.empty() || !is_program_file(trimmed)) {
    return Result<std::string>::failure("The custom player in Settings wasn't found. Choose the program again.");
  }
  // The file that passed the test is the one started: a bare name must not be looked up on PATH.
  std::string program = trimmed.find('/') == std::string::npos ? "./" + trimmed : trimmed;
  return start_player(program, {address}, custom_player_label(trimmed), "Couldn't start the custom player: ");
}

Result<std::string> open_in_default_app(const std::string& address) {
  if (!is_streamable_address(address)) return refused();
  return start_player("xdg-open", {address}, "your default app", "Couldn't open the stream: ");
}

Result<std::string> launch_external_player(PlayerChoice choice, const std::string& custom_path,
                                           const FoundPlayers& found, const std::string& address,
                                           const std::string& title) {
  if (!is_streamable_address(address)) return refused();
  switch (choice) {
    case PlayerChoice::Auto:
    case PlayerChoice::Builtin:
      if (found.vlc) return launch_vlc(*found.vlc, address, title);
      if (found.mpv) return launch_mpv(*found.mpv, address, title);
      return open_in_default_app(address);
    case PlayerChoice::Vlc:
      if (!found.vlc) {
        return Result<std::string>::failure("VLC isn't installed. Install it, or pick another player in Settings.");
      }
      return launch_vlc(*found.vlc, address, title);
    case PlayerChoice::Mpv:
      if (!found.mpv) {
        return Result<std::string>::failure("mpv isn't installed. Install it, or pick another player in Settings.");
      }
      return launch_mpv(*found.mpv, address, title);
    case PlayerChoice::Custom:
      return launch_custom_player(custom_path, address);
    case PlayerChoice::System:
      return open_in_default_app(address);
  }
  return open_in_default_app(address);
}
