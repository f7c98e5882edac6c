// The program's own services: the library file, the real player, and every background job on a detached
// thread of its own.
#include "app/app_services.hpp"

#include <imgui.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>
#include <utility>

#include "playback/mpv_player.hpp"
#include "provider/detail_jobs.hpp"
#include "provider/installer.hpp"
#include "provider/online_jobs.hpp"
#include "provider/pairing_client.hpp"
#include "provider/playlist_loader.hpp"
#include "provider/progress.hpp"
#include "provider/xtream_client.hpp"
#include "store/data_folder.hpp"
#include "ui/theme.hpp"

namespace {

// Starts `body` on a detached thread. The body never lets an exception escape; a thread that cannot be
// started stops the program.
void spawn_detached(std::function<void()> body) {
  try {
    std::thread([body = std::move(body)] {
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

XtreamClient client_of(const XtreamSource& login) {
  return XtreamClient(login.server, login.username, login.password);
}

JobLauncher default_jobs() {
  JobLauncher jobs;
  jobs.load = [](LoadJobInput request, JobEnv env) {
    LoadJob job{std::move(env.tx),       std::move(request.source), std::move(env.waker),
                std::move(request.progress), request.playlist_id,  request.use_cache,
                request.auto_refresh,    request.load_seq,          std::move(request.loads)};
    spawn_detached([job = std::move(job)]() mutable { run_playlist_load(std::move(job)); });
  };
  jobs.series_info = [](DetailJobInput request, JobEnv env) {
    SeriesInfoJob job{std::move(env.tx), client_of(request.login), std::move(env.waker), request.playlist_id,
                      request.item_id};
    spawn_detached([job = std::move(job)]() mutable { run_series_info_job(std::move(job)); });
  };
  jobs.movie_info = [](DetailJobInput request, JobEnv env) {
    MovieInfoJob job{std::move(env.tx), client_of(request.login), std::move(env.waker), request.playlist_id,
                     request.item_id};
    spawn_detached([job = std::move(job)]() mutable { run_movie_info_job(std::move(job)); });
  };
  jobs.guide = [](DetailJobInput request, JobEnv env) {
    GuideJob job{std::move(env.tx), client_of(request.login), std::move(env.waker), request.playlist_id,
                 request.item_id};
    spawn_detached([job = std::move(job)]() mutable { run_guide_job(std::move(job)); });
  };
  jobs.pairing = [](PairingJobInput request, JobEnv env) {
    PairingJob job;
    job.tx = std::move(env.tx);
    job.secret = std::move(request.secret);
    job.ctx = std::move(env.waker);
    job.register_first = request.register_device;
    spawn_detached([job = std::move(job)]() mutable { run_pairing_job(std::move(job)); });
  };
  jobs.update_check = [](bool silent, JobEnv env) {
    UpdateCheckJob job;
    job.tx = std::move(env.tx);
    job.ctx = std::move(env.waker);
    job.silent = silent;
    spawn_detached([job = std::move(job)]() mutable { run_update_check_job(std::move(job)); });
  };
  jobs.installer = [](InstallerJobInput request, JobEnv env) {
    InstallerJob job;
    job.tx = std::move(env.tx);
    job.info = std::move(request.info);
    job.progress = std::move(request.progress);
    job.ctx = std::move(env.waker);
    spawn_detached([job = std::move(job)]() mutable { run_installer_job(std::move(job)); });
  };
  return jobs;
}

}  // namespace

AppServices default_services() {
  AppServices services;
  services.apply_theme = [] { apply_theme(ImGui::GetIO(), ImGui::GetStyle()); };
  services.load_store = [] { return Store::load(); };
  services.save_store = [](const Store& store) { store.save(); };
  services.make_player = [](const WakerHandle& waker, double volume, double sub_scale) {
    MpvSetup setup;
    setup.data_dir = data_dir();
    return MpvPlayer::create(waker, volume, sub_scale, setup);
  };
  services.player_command = [](MpvPlayer& player, const std::vector<std::string>& words) { player.command(words); };
  // The application is released at exit with the GL context still current.
  services.player_shutdown = [](MpvPlayer& player) { player.shutdown(true); };
  services.make_textures = [] { return std::make_shared<TextureStore>(gl_texture_backend()); };
  services.make_images = [](const WakerHandle& waker, const TextureStoreHandle& textures) {
    return std::make_unique<ImageCache>(waker, textures);
  };
  services.load_brand = [](const TextureStoreHandle& textures) { return load_brand_textures(*textures); };
  services.find_players = [] { return find_external_players(); };
  services.make_load_progress = [](const WakerHandle& waker) {
    auto progress = std::make_shared<Progress>(waker);
    progress->reset({"Subscription", "Live TV", "Movies", "Series"});
    return progress;
  };
  services.new_device_secret = [] { return new_device_secret().value_or(std::string()); };
  services.run_installer = [](const std::string& path) -> std::optional<std::string> {
    std::optional<ErrorText> failure = run_installer(path);
    if (failure) return failure->text;
    return std::nullopt;
  };
  services.monotonic_now = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
  services.unix_now = [] {
    return static_cast<int64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
  };
  services.jobs = default_jobs();
  return services;
}
