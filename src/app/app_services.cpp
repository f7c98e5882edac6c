// The program's own services. Entries whose subsystem is not part of the build yet answer at once,
// so that every in-flight marker of the application is released.
#include "app/app_services.hpp"

#include <imgui.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>
#include <utility>

#include "provider/installer.hpp"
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

void answer(const JobEnv& env, WorkerMsg msg) {
  env.tx.send(std::move(msg));
  if (env.waker) env.waker->request_repaint();
}

const char* const kNotAvailable = "This feature isn't available in this build.";

JobLauncher default_jobs() {
  JobLauncher jobs;
  jobs.load = [](LoadJobInput request, JobEnv env) {
    worker::CatalogLoaded msg{Result<CatalogHandle>::failure(kNotAvailable), request.playlist_id, false, false,
                              request.load_seq};
    answer(env, std::move(msg));
  };
  jobs.series_info = [](DetailJobInput request, JobEnv env) {
    answer(env, worker::SeriesInfoReady{request.playlist_id, request.item_id,
                                        Result<SeriesInfo>::failure(kNotAvailable)});
  };
  jobs.movie_info = [](DetailJobInput request, JobEnv env) {
    answer(env, worker::MovieInfoReady{request.playlist_id, request.item_id,
                                       Result<MovieInfo>::failure(kNotAvailable)});
  };
  jobs.guide = [](DetailJobInput request, JobEnv env) {
    answer(env, worker::GuideReady{request.playlist_id, request.item_id,
                                   Result<std::vector<GuideEntry>>::failure(kNotAvailable)});
  };
  jobs.pairing = [](PairingJobInput, JobEnv env) { answer(env, worker::RemotePlaylistPolled{}); };
  jobs.update_check = [](bool silent, JobEnv env) {
    answer(env, worker::UpdateChecked{Result<std::optional<UpdateInfo>>::failure(kNotAvailable), silent});
  };
  jobs.installer = [](InstallerJobInput, JobEnv env) {
    answer(env, worker::InstallerReady{Result<std::string>::failure(kNotAvailable)});
  };
  (void)spawn_detached;
  return jobs;
}

}  // namespace

AppServices default_services() {
  AppServices services;
  services.apply_theme = [] { apply_theme(ImGui::GetIO(), ImGui::GetStyle()); };
  services.load_store = [] { return Store{}; };
  services.save_store = [](const Store&) {};
  services.make_player = [](const WakerHandle&, double, double) -> Result<std::shared_ptr<MpvPlayer>> {
    return Result<std::shared_ptr<MpvPlayer>>::failure("The built-in player isn't part of this build.");
  };
  services.player_command = [](MpvPlayer&, const std::vector<std::string>&) {};
  services.player_shutdown = [](MpvPlayer&) {};
  services.make_textures = [] { return std::make_shared<TextureStore>(gl_texture_backend()); };
  services.make_images = [](const WakerHandle& waker, const TextureStoreHandle& textures) {
    return std::make_unique<ImageCache>(waker, textures);
  };
  services.load_brand = [](const TextureStoreHandle& textures) { return load_brand_textures(*textures); };
  services.find_players = [] { return find_external_players(); };
  services.make_load_progress = [](const WakerHandle&) { return std::shared_ptr<Progress>(); };
  services.new_device_secret = [] { return std::string(); };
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
