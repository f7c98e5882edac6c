// The program's own services: the library file, the real player, textures, and jobs on detached threads.
#include "app/app_services.hpp"

#include <imgui.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>
#include <utility>

#include "maker/installer.hpp"
#include "maker/pairing_client.hpp"
#include "platform/clipboard.hpp"
#include "platform/desktop_open.hpp"
#include "platform/pictures_folder.hpp"
#include "jobs/detail_jobs.hpp"
#include "jobs/maker_jobs.hpp"
#include "jobs/playlist_loader.hpp"
#include "store/data_folder.hpp"
#include "store/store.hpp"

namespace {

// Starts `body` on a detached thread; the body never lets an exception escape. A thread that cannot be
// started stops the program.
void spawn_detached(std::function<void()> body) {
  // This catch is for std::thread's constructor, which throws std::system_error when the system
  // cannot create a thread.
  try {
    std::thread([body = std::move(body)] {
      // Swallowed here because an exception escaping a thread's function would call std::terminate
      // and end the whole program.
      try {
        body();
      } catch (...) {
      }
    }).detach();
  } catch (const std::exception&) {
    std::fputs("failed to spawn thread\n", stderr);
    std::abort();
  }
}

// Each entry packs its input with the env's sender and waker into the job record and runs it on
// its own detached thread; the launcher itself returns at once.
JobLauncher default_jobs() {
  JobLauncher jobs;
  jobs.load = [](LoadJobInput in, JobEnv env) {
    // Braced initialization follows LoadJob's member order; inputs holding handles or texts are
    // moved, the plain ids and flags copied.
    LoadJob job{env.tx,       std::move(in.source), env.waker,   std::move(in.progress),  in.playlist_id,
                in.use_cache, in.auto_refresh,      in.load_seq, std::move(in.registry), std::move(in.head_start)};
    // mutable lets the lambda move its captured job into the runner instead of copying it.
    spawn_detached([job = std::move(job)]() mutable { run_playlist_load(std::move(job)); });
  };
  jobs.series_info = [](DetailJobInput in, JobEnv env) {
    SeriesInfoJob job{env.tx, std::move(in.client), env.waker, in.playlist_id, in.item_id};
    spawn_detached([job = std::move(job)]() mutable { run_series_info_job(std::move(job)); });
  };
  jobs.movie_info = [](DetailJobInput in, JobEnv env) {
    MovieInfoJob job{env.tx, std::move(in.client), env.waker, in.playlist_id, in.item_id};
    spawn_detached([job = std::move(job)]() mutable { run_movie_info_job(std::move(job)); });
  };
  jobs.guide = [](DetailJobInput in, JobEnv env) {
    GuideJob job{env.tx, std::move(in.client), env.waker, in.playlist_id, in.item_id};
    spawn_detached([job = std::move(job)]() mutable { run_guide_job(std::move(job)); });
  };
  jobs.pairing = [](PairingJobInput in, JobEnv env) {
    PairingJob job;
    job.tx = env.tx;
    job.secret = std::move(in.secret);
    job.waker = env.waker;
    job.register_first = in.register_device;
    spawn_detached([job = std::move(job)]() mutable { run_pairing_job(std::move(job)); });
  };
  jobs.update_check = [](bool silent, JobEnv env) {
    UpdateCheckJob job;
    job.tx = env.tx;
    job.waker = env.waker;
    job.silent = silent;
    spawn_detached([job = std::move(job)]() mutable { run_update_check_job(std::move(job)); });
  };
  jobs.installer = [](InstallerJobInput in, JobEnv env) {
    InstallerJob job;
    job.tx = env.tx;
    job.info = std::move(in.info);
    job.progress = std::move(in.progress);
    job.waker = env.waker;
    spawn_detached([job = std::move(job)]() mutable { run_installer_job(std::move(job)); });
  };
  return jobs;
}

}  // namespace

DesktopServices default_desktop() {
  DesktopServices desktop;
  // Each entry forwards to a platform function; wrapping them in lambdas lets a test replace any
  // one without touching the others.
  desktop.choose_file = [](const FileDialogRequest& request) { return choose_file_to_open(request); };
  desktop.copy_text = [](const std::string& text) { copy_to_clipboard(text); };
  desktop.open_link = [](const std::string& link) { return open_link(link); };
  desktop.open_folder = [](const std::filesystem::path& folder) { return open_folder(folder); };
  desktop.pictures_folder = [] { return pictures_folder(); };
  desktop.local_time = [](int64_t unix_seconds) { return local_time_of(unix_seconds); };
  return desktop;
}

AppServices default_services() {
  AppServices services;
  services.load_store = [] { return Store::load(); };
  services.save_store = [](const Store& store) { return save_library(store); };
  // The player's data directory is the program's data folder; volume and subtitle scale come from
  // the caller.
  services.make_player = [](const WakerHandle& waker, double volume, double sub_scale) {
    MpvSetup setup;
    setup.data_dir = data_dir();
    return MpvPlayer::create(waker, volume, sub_scale, setup);
  };
  services.player_command = [](MpvPlayer& player, const std::vector<std::string>& words) { player.command(words); };
  services.player_shutdown = [](MpvPlayer& player) { player.shutdown(true); };
  // Textures are held through a shared handle, since the image cache made below also takes one.
  services.make_textures = [] { return std::make_shared<TextureStore>(gl_texture_backend()); };
  services.make_images = [](const WakerHandle& waker, const TextureStoreHandle& textures) {
    return std::make_unique<ImageCache>(waker, textures);
  };
  services.load_brand = [](const TextureStoreHandle& textures) { return load_brand_textures(*textures); };
  services.find_players = [] { return find_external_players(); };
  // launch_external_player's signature already matches the entry, so it is stored directly without
  // a lambda.
  services.launch_player = launch_external_player;
  // A failed secret becomes an empty string, so callers test for emptiness instead of an optional.
  services.new_device_secret = [] { return new_device_secret().value_or(std::string()); };
  // The installer's ErrorText is flattened to its text; success maps to no value.
  services.run_installer = [](const std::string& path) -> std::optional<std::string> {
    std::optional<ErrorText> failure = run_installer(path);
    if (failure) return failure->text;
    return std::nullopt;
  };
  services.monotonic_now = [] {
    // Seconds since the steady clock's epoch as a double; only differences between readings mean
    // anything.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
  services.unix_now = [] {
    // Truncated to whole seconds since the Unix epoch.
    return static_cast<int64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
  };
  // apply_theme, show_frame and head_start stay empty here for the caller to fill.
  services.desktop = default_desktop();
  services.jobs = default_jobs();
  return services;
}
