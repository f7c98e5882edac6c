#pragma once
// What the application asks of the world outside the GUI thread's own state: storage, clocks, the
// built-in player, images, the desktop's facilities, and the starting of background jobs. The program uses `default_services`;
// tests replace single entries (a fixed clock, a recording job launcher) and keep the rest.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "images/brand_images.hpp"
#include "images/image_cache.hpp"
#include "maker/update_records.hpp"
#include "platform/file_dialog.hpp"
#include "platform/files.hpp"
#include "platform/local_time.hpp"
#include "platform/result.hpp"
#include "platform/texture.hpp"
#include "platform/waker.hpp"
#include "playback/external_players.hpp"
#include "playback/mpv_player.hpp"
#include "playback/track.hpp"
#include "jobs/load_registry.hpp"
#include "jobs/playlist_head_start.hpp"
#include "provider/progress.hpp"
#include "jobs/worker_msg.hpp"
#include "provider/xtream_client.hpp"
#include "store/model.hpp"

class App;

// What every background job gets besides its inputs: where to answer and how to ask for a repaint.
struct JobEnv {
  WorkerSender tx;
  WakerHandle waker;
};

struct LoadJobInput {
  Source source;
  ProgressHandle progress;
  uint64_t playlist_id = 0;
  bool use_cache = false;
  bool auto_refresh = false;
  uint64_t load_seq = 0;            // carried back in the load's answers
  LoadRegistryHandle registry;      // only the playlist's newest load writes its files
  PlaylistHeadStartHandle head_start;  // what the start read ahead (the start's own load only)
};

// One details or TV-guide fetch from the active provider.
struct DetailJobInput {
  XtreamClient client;
  uint64_t playlist_id = 0;
  uint64_t item_id = 0;  // series id, movie stream id or channel stream id
};

struct PairingJobInput {
  std::string secret;
  bool register_device = false;
};

struct InstallerJobInput {
  UpdateInfo info;
  DownloadProgressHandle progress;
};

// Each entry starts one detached thread running the job and returns at once.
struct JobLauncher {
  std::function<void(LoadJobInput, JobEnv)> load;
  std::function<void(DetailJobInput, JobEnv)> series_info;
  std::function<void(DetailJobInput, JobEnv)> movie_info;
  std::function<void(DetailJobInput, JobEnv)> guide;
  std::function<void(PairingJobInput, JobEnv)> pairing;
  std::function<void(bool silent, JobEnv)> update_check;
  std::function<void(InstallerJobInput, JobEnv)> installer;
};

// The desktop's facilities that screens reach through `App` methods. Calls are made on the GUI thread.
struct DesktopServices {
  // The native file-open dialog, modal: the chosen path, none when cancelled, or why it cannot open.
  std::function<Result<std::optional<std::string>>(const FileDialogRequest&)> choose_file;
  std::function<void(const std::string&)> copy_text;  // onto the clipboard
  // Hands an http, https, mailto or tel link, or a folder (made first, passed absolute), to the desktop.
  std::function<Result<Done>(const std::string& link)> open_link;
  std::function<Result<Done>(const std::filesystem::path& folder)> open_folder;
  // The user's Pictures folder; none when the desktop names none (the data folder stands in).
  std::function<std::optional<std::filesystem::path>()> pictures_folder;
  // Unix seconds as the local calendar and clock read them.
  std::function<std::optional<LocalTime>(int64_t unix_seconds)> local_time;
};

struct AppServices {
  // The interface: its fonts and visuals, set once, and the window's frame, drawn after the App's own
  // steps of every frame. The program's entry gives both; without them nothing is drawn.
  std::function<void()> apply_theme;
  std::function<void(App&)> show_frame;
  std::function<Store()> load_store;
  std::function<Result<Done>(const Store&)> save_store;  // the library written, or why it wasn't
  // The built-in player with the saved volume and subtitle scale, or why there is none.
  std::function<Result<std::shared_ptr<MpvPlayer>>(const WakerHandle&, double volume, double sub_scale)>
      make_player;
  std::function<void(MpvPlayer&, const std::vector<std::string>&)> player_command;
  std::function<void(MpvPlayer&)> player_shutdown;
  std::function<TextureStoreHandle()> make_textures;
  std::function<std::unique_ptr<ImageCache>(const WakerHandle&, const TextureStoreHandle&)> make_images;
  std::function<BrandTextures(const TextureStoreHandle&)> load_brand;
  std::function<FoundPlayers()> find_players;
  // Starts the external player the settings choose (`launch_external_player`): its label, or the message.
  std::function<Result<std::string>(PlayerChoice, const std::string& custom_path, const FoundPlayers&,
                                    const std::string& address, const std::string& title)>
      launch_player;
  // A fresh pairing secret; empty when the system's secure random source fails.
  std::function<std::string()> new_device_secret;
  // Starts the installer; an error text when it cannot be started.
  std::function<std::optional<std::string>(const std::string& path)> run_installer;
  std::function<double()> monotonic_now;  // seconds on a steady clock
  std::function<int64_t()> unix_now;     // wall clock, whole seconds
  DesktopServices desktop;
  JobLauncher jobs;
  // What the program read of the active playlist while its window opened; handed to the load the
  // application starts while it is made, and let go of afterwards.
  PlaylistHeadStartHandle head_start;
};

DesktopServices default_desktop();

AppServices default_services();
