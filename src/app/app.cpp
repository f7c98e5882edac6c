#include "app/app.hpp"

#include <utility>

#include "app/player/player_settings.hpp"
#include "store/store.hpp"

App::App(GuiContext& creation_ctx, AppServices app_services) : ctx(creation_ctx), services(std::move(app_services)) {
  // 1. Fonts, dark visuals and style.
  if (services.apply_theme) services.apply_theme();
  // 2. The worker channel; the application keeps both ends.
  auto [tx, rx] = WorkerChannel::open();
  worker_tx_ = std::move(tx);
  worker_rx_ = std::move(rx);
  // 3. The library.
  library_ = services.load_store();
  // 4. The built-in player with the saved volume and subtitle scale.
  auto made = services.make_player(ctx.waker, usable_volume(store.settings.volume),
                                   usable_sub_scale(store.settings.sub_scale));
  if (made.ok()) {
    playback.player = BuiltInPlayer::of(std::move(made).value());
  } else {
    playback.player_error = made.error();
  }
  // 5. The per-catalogue collections start empty (members above).
  // 6-8. Images with their download threads, the brand pictures, installed external players.
  textures_ = services.make_textures();
  images = services.make_images(ctx.waker, textures_);
  brand = services.load_brand(textures_);
  playback.found_players = services.find_players();
  // 9. Every other field keeps its start value.
  // 10. The active playlist: the saved one, else the first; the corrected id is saved with the next save.
  if (const Playlist* opened = playlist_opened_at_start(store)) {
    const uint64_t opened_id = opened->id;
    change_library_unsaved([opened_id](Store& library) { library.active = opened_id; });
    switch_playlist(*store.active, true);
  } else {
    change_library_unsaved([](Store& library) { library.active.reset(); });
  }
  services.head_start.reset();  // read for this load alone (none when nothing loads)
  // 11-12. A silent update check and the only forced pairing registration of the run.
  check_updates(true);
  poll_pairing(true);
}

App::~App() {
  // Resources go in a fixed order: stored data and catalogue first, the channel and context last.
  library_ = Store{};
  catalogue = CatalogueState{};
  navigation = NavigationState{};
  dialogs.details.reset();
  dialogs.form.reset();
  toasts.clear();
  images.reset();
  brand = BrandTextures{};
  textures_.reset();
  playback.found_players = FoundPlayers{};
  playback.player = BuiltInPlayer{};
  playback.player_error.reset();
  playback.now_playing.reset();
  playback.channel_filter.clear();
  playback.tracks.clear();
  playback.hls_failed_hosts.clear();
  dialogs.update_offer.reset();
  dialogs.installer_download.reset();
  pairing.qr.reset();
  unapplied_at_close_.clear();
  worker_tx_ = WorkerSender{};
  { WorkerReceiver closing = std::move(worker_rx_); }  // closes the channel: late answers are dropped
  ctx = GuiContext{};
}

void App::on_exit() {
  // What the jobs sent since the last frame counts too (an account check that ended just before the
  // close, even before the first frame): it is applied before the library is saved for the last time.
  // A catalogue is kept as it came: installing it (its search indexes) or freeing it would take most of a
  // second at millions of items, for a window that is gone.
  while (std::optional<WorkerMsg> msg = worker_rx_.try_recv()) {
    if (std::holds_alternative<worker::CatalogLoaded>(*msg)) unapplied_at_close_.push_back(std::move(*msg));
    else apply(std::move(*msg));
  }
  save_store();
  remove_player_playlists();
  std::shared_ptr<MpvPlayer> taken = playback.player.take();
  if (taken && services.player_shutdown) services.player_shutdown(*taken);
  // Jobs are otherwise left running at the close, but one writing a catalogue cache would leave its
  // temporary file behind when the process ends under it (a copy of the catalogue, until the next start):
  // such writes get a moment to finish, and are then stopped, which removes their temporary files.
  load_registry->close(kCacheWriteFinishWait, kCacheWriteStopWait);
}

void App::save_store() {
  library_changed();
  if (!services.save_store) return;
  // The reason stays unsaid (a path or a system text helps nobody here); once a run is enough, as every
  // later change would fail the same way.
  if (services.save_store(store).ok() || library_save_failure_shown_) return;
  library_save_failure_shown_ = true;
  toast_str(kLibraryNotSaved, ToastKind::Error);
}

double App::gui_time() const { return ctx.waker ? ctx.waker->now() : 0.0; }

void App::toast(std::string text, ToastKind kind) {
  push_toast(toasts, Toast{std::move(text), gui_time(), kind});
}

void App::toast_str(std::string_view text, ToastKind kind) { toast(std::string(text), kind); }

void App::toast_naming(std::string_view before, std::string_view name, std::string_view after, ToastKind kind) {
  Toast made = naming_toast(before, name, after, kind);
  made.created = gui_time();
  push_toast(toasts, std::move(made));
}

void App::expire_toasts(double now) { ::expire_toasts(toasts, now); }

const Playlist* App::active_playlist() const {
  if (!store.active) return nullptr;
  for (const Playlist& playlist : store.playlists)
    if (playlist.id == *store.active) return &playlist;
  return nullptr;
}

bool App::is_active(uint64_t playlist_id) const { return store.active && *store.active == playlist_id; }
