// Starting background jobs: each records that it is in flight, packs its inputs and starts its thread.
#include <utility>

#include "app/app.hpp"
#include "provider/m3u_import.hpp"

namespace {

using GuideState = FetchState<std::vector<GuideEntry>>;

// No login gives no client; otherwise the client is built from its server, username and password.
std::optional<XtreamClient> client_of(const std::optional<XtreamSource>& login) {
  if (!login) return std::nullopt;
  return XtreamClient(login->server, login->username, login->password);
}

}  // namespace

JobEnv App::job_env() const { return JobEnv{worker_tx_, ctx.waker}; }

// A client exists for a login source or for an M3U link that parse_xtream_link recognises. A file
// source or no active playlist gives none, and detail and guide fetches then stop.
std::optional<XtreamClient> App::provider_client() const {
  const Playlist* playlist = active_playlist();
  if (!playlist) return std::nullopt;
  if (const auto* xtream = std::get_if<XtreamSource>(&playlist->source)) return client_of(*xtream);
  if (const auto* link = std::get_if<M3uUrlSource>(&playlist->source)) return client_of(parse_xtream_link(link->url));
  return std::nullopt;
}

// begin_load gives this load its sequence number. It is copied into the loading state and sent
// with the job, together with the shared registry, so answers can be matched to it.
void App::spawn_loader(Playlist playlist, bool use_cache, ProgressHandle progress) {
  LoadJobInput request;
  request.source = std::move(playlist.source);
  request.progress = std::move(progress);
  request.playlist_id = playlist.id;
  request.use_cache = use_cache;
  request.auto_refresh = store.settings.auto_refresh;
  request.load_seq = load_registry->begin_load(playlist.id);
  request.registry = load_registry;
  // std::exchange hands the head start over and leaves null behind, so later loads get none.
  request.head_start = std::exchange(services.head_start, nullptr);  // for the first load alone
  if (catalogue.loading) catalogue.loading->load_seq = request.load_seq;
  services.jobs.load(std::move(request), job_env());
}

void App::open_details(const Item& item) {
  // A detail is asked for once per catalogue: one known or on its way is not asked for again.
  auto fetch_once = [this](auto& known, uint64_t id, auto start_job) {
    // Any state already present, whether loading, ready or failed, stops a second request.
    if (known.contains(id)) return;
    std::optional<XtreamClient> client = provider_client();
    if (!client || !store.active) return;
    // The loading state is stored before the job starts, so a second open before the answer
    // arrives finds it.
    known.insert_or_assign(id, std::remove_reference_t<decltype(known)>::mapped_type::loading());
    start_job(DetailJobInput{std::move(*client), *store.active, id});
  };
  if (item.series_id) {
    fetch_once(catalogue.series_info, *item.series_id,
               [this](DetailJobInput input) { services.jobs.series_info(std::move(input), job_env()); });
  } else if (item.kind == Kind::Movie && item.stream_id) {
    fetch_once(catalogue.movie_info, *item.stream_id,
               [this](DetailJobInput input) { services.jobs.movie_info(std::move(input), job_env()); });
  }
  // Season choice restarts at the first season each time details open.
  catalogue.selected_season = 0;
  dialogs.details = item;
}

void App::fetch_guide(uint64_t stream_id) {
  const int64_t now = services.unix_now();
  if (auto found = catalogue.guide.find(stream_id); found != catalogue.guide.end()) {
    const GuideSlot& slot = found->second;
    // The max with 0 keeps a clock that went backwards from giving a negative age.
    const double age = std::max(0.0, services.monotonic_now() - slot.stamp);
    // A guide in flight is never asked for twice. A ready, non-empty guide is kept while it is
    // younger than kGuideFreshSeconds and its first entry still ends after now; an empty or failed
    // one waits out the same age.
    if (slot.state.is_loading()) return;
    const auto* entries = slot.state.ready_value();
    if (entries && !entries->empty()) {
      if (age < kGuideFreshSeconds && entries->front().stop > now) return;
    } else if (age < kGuideFreshSeconds) {
      return;
    }
  }
  auto client = provider_client();
  if (!client || !store.active) return;
  catalogue.guide.insert_or_assign(stream_id, GuideSlot{GuideState::loading(), services.monotonic_now()});
  services.jobs.guide(DetailJobInput{std::move(*client), *store.active, stream_id}, job_env());
}

void App::poll_pairing(bool register_device) {
  // One pairing poll at a time; the flag is cleared when the RemotePlaylistPolled answer arrives.
  if (pairing.poll_running) return;
  // Stamped before the secret is checked, so even a failed attempt makes run_pairing_timer wait a
  // full minute.
  pairing.last_poll = services.monotonic_now();
  const bool had_secret = !store.device_secret.empty();
  std::string secret;
  change_library_unsaved([&](Store& library) { secret = library.ensure_device_secret(services.new_device_secret); });
  // Without secure randomness there is no secret to pair with; the next timed poll tries again.
  if (secret.empty()) return;
  // A secret created just now is saved at once, because change_library_unsaved did not save it.
  if (!had_secret) save_store();
  pairing.poll_running = true;
  // Registration is asked for when the caller asks for it or while no device is stored.
  PairingJobInput request{std::move(secret), register_device || !store.device};
  services.jobs.pairing(std::move(request), job_env());
}

void App::check_updates(bool silent) { services.jobs.update_check(silent, job_env()); }

void App::start_installer_download(const UpdateInfo& info) {
  dialogs.installer_download = std::make_shared<DownloadProgress>();
  services.jobs.installer(InstallerJobInput{info, dialogs.installer_download}, job_env());
}

void App::start_installer() {
  // Needs a pending offer and no download already running.
  if (!dialogs.update_offer || dialogs.installer_download) return;
  start_installer_download(*dialogs.update_offer);
}
