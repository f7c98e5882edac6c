#pragma once
// An App without a window: fixed clocks, an in-memory library, and a job launcher that records what
// would have started instead of starting threads. Tests answer jobs by applying messages themselves.
// Files the App writes itself go into a private temporary home.
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "support/temp_home.hpp"
#include "ui/frame/frame.hpp"

struct AppHarness {
  TempHome home;
  // The GUI clock is read through the Waker by every thread that asks for a repaint (jobs, the real
  // player's own threads) while the test moves it on, and by a job that outlives the harness: it is
  // shared and atomic. The other two are read by the GUI thread only.
  std::shared_ptr<std::atomic<double>> gui_clock = std::make_shared<std::atomic<double>>(10.0);
  std::atomic<double>& gui_now = *gui_clock;
  double mono_now = 5000.0;
  int64_t unix_now = 1'700'000'000;

  int saves = 0;
  Store last_saved;
  std::optional<std::string> save_failure;  // every save fails with this text when set
  std::vector<LoadJobInput> loads;
  PlaylistHeadStartHandle head_start;  // handed to the App as the program's start hands it
  std::vector<JobEnv> load_envs;  // where each load would send its answers
  std::vector<DetailJobInput> series_jobs, movie_jobs, guide_jobs;
  std::vector<PairingJobInput> pairing_jobs;
  std::vector<bool> update_checks;
  std::vector<InstallerJobInput> installer_jobs;
  std::vector<bool> fullscreen_calls;
  int close_calls = 0;
  std::vector<std::string> installers_run;
  std::optional<std::string> installer_failure;
  int secrets_made = 0;
  FoundPlayers found{std::string("/usr/bin/vlc"), std::nullopt};  // what player discovery finds
  struct Launch {
    PlayerChoice choice;
    std::string custom_path, address, title;
  };
  std::vector<Launch> launches;
  Result<std::string> launch_answer = std::string("VLC");

  // The desktop: what was copied, opened and asked of the file dialog, and what the dialog answers.
  std::vector<std::string> copied;
  std::vector<std::string> opened_links;
  std::vector<std::filesystem::path> opened_folders;
  std::vector<FileDialogRequest> file_requests;
  Result<std::optional<std::string>> file_answer = std::optional<std::string>();
  std::optional<std::string> open_failure;  // makes every link and folder fail with this text
  std::optional<std::filesystem::path> pictures;

  GuiContext ctx;
  std::unique_ptr<App> app;

  AppHarness() {
    ctx.waker = std::make_shared<Waker>([clock = gui_clock] { return clock->load(); });
    ctx.viewport.close = [this] { ++close_calls; };
    ctx.viewport.set_fullscreen = [this](bool on) { fullscreen_calls.push_back(on); };
    ctx.viewport.set_always_on_top = [](bool) {};
  }
  AppHarness(const AppHarness&) = delete;
  AppHarness& operator=(const AppHarness&) = delete;

  AppServices services(Store initial) {
    AppServices s;
    s.apply_theme = [] {};
    s.show_frame = show_frame;
    s.load_store = [initial] { return initial; };
    s.save_store = [this](const Store& store) -> Result<Done> {
      ++saves;
      last_saved = store;
      if (save_failure) return error_text(*save_failure);
      return Done{};
    };
    s.make_player = [](const WakerHandle&, double, double) {
      return Result<std::shared_ptr<MpvPlayer>>::failure("The player library libmpv.so.2 wasn't found.");
    };
    s.player_command = [](MpvPlayer&, const std::vector<std::string>&) {};
    s.player_shutdown = [](MpvPlayer&) {};
    s.make_textures = [] { return TextureStoreHandle(); };
    s.make_images = [](const WakerHandle&, const TextureStoreHandle&) { return std::unique_ptr<ImageCache>(); };
    s.load_brand = [](const TextureStoreHandle&) { return BrandTextures{}; };
    s.find_players = [this] { return found; };
    s.launch_player = [this](PlayerChoice choice, const std::string& custom_path, const FoundPlayers&,
                             const std::string& address, const std::string& title) {
      launches.push_back(Launch{choice, custom_path, address, title});
      return launch_answer;
    };
    s.new_device_secret = [this] {
      ++secrets_made;
      return std::string("secret-") + std::to_string(secrets_made);
    };
    s.run_installer = [this](const std::string& path) {
      installers_run.push_back(path);
      return installer_failure;
    };
    s.monotonic_now = [this] { return mono_now; };
    s.unix_now = [this] { return unix_now; };
    s.desktop.choose_file = [this](const FileDialogRequest& request) {
      file_requests.push_back(request);
      return file_answer;
    };
    s.desktop.copy_text = [this](const std::string& text) { copied.push_back(text); };
    s.desktop.open_link = [this](const std::string& link) -> Result<Done> {
      if (open_failure) return Result<Done>::failure(*open_failure);
      opened_links.push_back(link);
      return Done{};
    };
    s.desktop.open_folder = [this](const std::filesystem::path& folder) -> Result<Done> {
      if (open_failure) return Result<Done>::failure(*open_failure);
      opened_folders.push_back(folder);
      return Done{};
    };
    s.desktop.pictures_folder = [this] { return pictures; };
    s.desktop.local_time = [](int64_t unix_seconds) { return local_time_of(unix_seconds); };  // tests set TZ
    s.jobs.load = [this](LoadJobInput r, JobEnv env) {
      loads.push_back(std::move(r));
      load_envs.push_back(std::move(env));
    };
    s.jobs.series_info = [this](DetailJobInput r, JobEnv) { series_jobs.push_back(std::move(r)); };
    s.jobs.movie_info = [this](DetailJobInput r, JobEnv) { movie_jobs.push_back(std::move(r)); };
    s.jobs.guide = [this](DetailJobInput r, JobEnv) { guide_jobs.push_back(std::move(r)); };
    s.jobs.pairing = [this](PairingJobInput r, JobEnv) { pairing_jobs.push_back(std::move(r)); };
    s.jobs.update_check = [this](bool silent, JobEnv) { update_checks.push_back(silent); };
    s.jobs.installer = [this](InstallerJobInput r, JobEnv) { installer_jobs.push_back(std::move(r)); };
    s.head_start = head_start;
    return s;
  }

  App& start(Store initial = {}) {
    app = std::make_unique<App>(ctx, services(std::move(initial)));
    return *app;
  }

  // Clears the records of what start-up did, so a test sees only its own effects.
  void forget_startup() {
    saves = 0;
    loads.clear();
    load_envs.clear();
    pairing_jobs.clear();
    update_checks.clear();
  }
};

inline Playlist xtream_playlist(uint64_t id, std::string name = "Provider") {
  return Playlist{id, std::move(name), XtreamSource{"http://tv.example:8080", "user", "pass"}, 1, std::nullopt};
}

// A paired device's library holding `playlists`, the first one active.
inline Store paired_store(std::vector<Playlist> playlists, Device device = Device{"A", "B"}) {
  Store store;
  store.active = playlists.empty() ? std::nullopt : std::optional<uint64_t>(playlists.front().id);
  store.playlists = std::move(playlists);
  store.device_secret = "kept";
  store.device = std::move(device);
  return store;
}

// One provider playlist, active, on a paired device: where the screen tests start.
inline Store provider_store() { return paired_store({xtream_playlist(1)}); }

inline Playlist m3u_file_playlist(uint64_t id) {
  return Playlist{id, "File", M3uFileSource{"/tmp/list.m3u"}, 1, std::nullopt};
}

inline Item make_item(Kind kind, std::string name, std::string group = "", std::string rating = "") {
  Item item;
  item.kind = kind;
  item.key = name;
  std::string lower = name;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  item.search_key = lower;
  item.name = std::move(name);
  item.group = std::move(group);
  item.rating = std::move(rating);
  return item;
}

inline Section make_section(std::vector<Item> items) {
  Section section;
  for (const Item& item : items) {
    bool seen = false;
    for (size_t i = 0; i < section.groups.size(); ++i)
      if (section.groups[i] == item.group) {
        seen = true;
        ++section.counts[i];
      }
    if (!seen) {
      section.groups.push_back(item.group);
      section.counts.push_back(1);
    }
  }
  section.items = std::move(items);
  return section;
}

inline worker::CatalogLoaded catalog_msg(uint64_t playlist_id, CatalogHandle catalog, uint64_t load_seq,
                                         bool from_cache = false, bool refresh_follows = false) {
  return worker::CatalogLoaded{Result<CatalogHandle>(std::move(catalog)), playlist_id, from_cache, refresh_follows,
                               load_seq};
}

inline worker::CatalogLoaded failed_catalog_msg(uint64_t playlist_id, std::string text, uint64_t load_seq) {
  return worker::CatalogLoaded{Result<CatalogHandle>::failure(std::move(text)), playlist_id, false, false,
                               load_seq};
}
