// Applying the answers of background jobs on the GUI thread.
#include <string>
#include <utility>

#include "app/app.hpp"
#include "app/playlist_form.hpp"
#include "platform/build_config.hpp"
#include "text/count_text.hpp"

namespace {

// Combines several lambdas into one visitor whose call operators are all of theirs, so std::visit
// calls the lambda whose parameter matches the message's alternative.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Lets Overloaded{...} take its base types from the lambdas it is given, with no template
// arguments written.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The same rule as a link pasted into the form.
bool is_web_link(const std::string& link) {
  return (link.starts_with("http://") || link.starts_with("https://")) && link.size() <= kLongestAddress;
}

}  // namespace

// Applies every queued message before the frame goes on; try_recv returning empty ends the loop,
// so the GUI thread never waits on a worker.
void App::drain_worker_messages() {
  while (auto msg = worker_rx_.try_recv()) apply(std::move(*msg));
}

void App::apply(WorkerMsg msg) {
  // Each message kind goes to its own handler. The three detail answers are stored inline and
  // dropped when is_active refuses their playlist.
  std::visit(Overloaded{
                 [this](worker::CatalogLoaded& m) { apply_catalog(std::move(m)); },
                 [this](worker::AccountChecked& m) { apply_account(std::move(m)); },
                 [this](worker::SeriesInfoReady& m) {
                   if (!is_active(m.playlist_id)) return;
                   // A failure is stored as a failed state rather than erased, so open_details,
                   // which skips any id already present, does not ask again in this catalogue.
                   catalogue.series_info.insert_or_assign(m.series_id, m.info.ok()
                                                                 ? FetchState<SeriesInfo>::ready(std::move(m.info).value())
                                                                 : FetchState<SeriesInfo>::failed(m.info.error()));
                 },
                 [this](worker::MovieInfoReady& m) {
                   if (!is_active(m.playlist_id)) return;
                   catalogue.movie_info.insert_or_assign(m.stream_id, m.info.ok()
                                                                ? FetchState<MovieInfo>::ready(std::move(m.info).value())
                                                                : FetchState<MovieInfo>::failed(m.info.error()));
                 },
                 [this](worker::GuideReady& m) {
                   if (!is_active(m.playlist_id)) return;
                   using GuideState = FetchState<std::vector<GuideEntry>>;
                   // The slot keeps the monotonic time of arrival. fetch_guide compares that age
                   // with kGuideFreshSeconds to decide when to ask again, after a failure as well.
                   GuideSlot slot{m.entries.ok() ? GuideState::ready(std::move(m.entries).value())
                                                 : GuideState::failed(m.entries.error()),
                                  services.monotonic_now()};
                   catalogue.guide.insert_or_assign(m.stream_id, std::move(slot));
                 },
                 [this](worker::UpdateChecked& m) { apply_update_checked(std::move(m)); },
                 [this](worker::InstallerReady& m) { apply_installer_ready(std::move(m)); },
                 [this](worker::PairingCode& m) { apply_pairing_code(std::move(m)); },
                 [this](worker::RemotePlaylistPolled& m) { apply_remote_playlist(std::move(m)); },
             },
             msg);
}

// The answer's load_seq is the one begin_load handed out in spawn_loader; whether that load may
// still write is left to the registry.
bool App::is_newest_load(uint64_t playlist_id, uint64_t load_seq) const {
  return load_registry->may_write(playlist_id, load_seq);
}

void App::apply_catalog(worker::CatalogLoaded msg) {
  if (!is_active(msg.playlist_id)) return;
  // An earlier load of the same playlist (before an edit or a second switch) must neither show its
  // catalogue nor end the newer load.
  if (!is_newest_load(msg.playlist_id, msg.load_seq)) return;
  // Read before loading changes: it tells whether this answer ends a refresh running behind an
  // earlier catalogue, and only then does the success toast below appear.
  const bool was_background = catalogue.loading && catalogue.loading->background;
  // When a refresh follows, for example after a cached catalogue, loading stays but is marked
  // background; any other answer ends loading here.
  if (msg.refresh_follows) {
    if (catalogue.loading) catalogue.loading->background = true;
  } else {
    catalogue.loading.reset();
  }
  // When a catalogue is already shown, a failure only toasts and keeps it; with none shown it
  // becomes load_error.
  if (!msg.catalog.ok()) {
    if (catalogue.catalog) {
      toast("Couldn't update the playlist. " + msg.catalog.error(), ToastKind::Error);
    } else {
      catalogue.load_error = msg.catalog.error();
    }
    return;
  }
  CatalogHandle next = std::move(msg.catalog).value();
  // An empty handle installs nothing; loading has already been settled above.
  if (!next) return;
  catalogue.install(next);
  // Only a result not taken from the cache that finishes a background load is announced. For
  // example, 120 live, 30 movies and 5 series give a total of 155, passed to format_count.
  if (!msg.from_cache && was_background) {
    const uint64_t total = next->live.items.size() + next->movies.items.size() + next->series.items.size();
    toast("Playlist updated · " + format_count(total) + " items", ToastKind::Success);
  }
}

void App::apply_account(worker::AccountChecked msg) {
  // A playlist removed meanwhile is not found and nothing is written. Index i stays valid inside
  // change_library because only the account field changes and the loop returns right after.
  if (!is_newest_load(msg.playlist_id, msg.load_seq)) return;
  for (size_t i = 0; i < store.playlists.size(); ++i) {
    if (store.playlists[i].id != msg.playlist_id) continue;
    change_library([&](Store& library) { library.playlists[i].account = std::move(msg.account); });
    return;
  }
}

void App::apply_update_checked(worker::UpdateChecked msg) {
  // With silent set, failure and "no update" show nothing; an available offer opens the dialog
  // either way.
  if (!msg.result.ok()) {
    if (!msg.silent) toast("Couldn't check for updates. Check your internet connection.", ToastKind::Error);
    return;
  }
  std::optional<UpdateInfo> offer = std::move(msg.result).value();
  if (!offer) {
    if (!msg.silent) toast("You have the latest version (" + std::string(build_config::product_version()) + ").", ToastKind::Success);
    return;
  }
  dialogs.update_offer = std::move(*offer);
}

void App::apply_installer_ready(worker::InstallerReady msg) {
  // Cleared first so start_installer, which refuses while a download is set, can run again after a
  // failure.
  dialogs.installer_download.reset();
  if (!msg.path.ok()) {
    toast(msg.path.error(), ToastKind::Error);
    return;
  }
  // run_installer returns a message on failure and none on success; only on success is the store
  // saved and the window asked to close.
  std::optional<std::string> failure = services.run_installer(msg.path.value());
  if (failure) {
    toast(*failure, ToastKind::Error);
    return;
  }
  save_store();
  if (ctx.viewport.close) ctx.viewport.close();
}

void App::apply_pairing_code(worker::PairingCode msg) {
  // An unchanged code and pin skip change_library, so repeated polls do not rewrite the library.
  if (store.device && store.device->code == msg.device.code && store.device->pin == msg.device.pin) return;
  change_library([&](Store& library) { library.device = std::move(msg.device); });
}

void App::apply_remote_playlist(worker::RemotePlaylistPolled msg) {
  // Cleared before anything else so poll_pairing can start the next poll, whatever this answer
  // holds.
  pairing.poll_running = false;
  if (!msg.playlist) return;
  RemotePlaylist& sent = *msg.playlist;
  // Only a sending newer than the last one applied is used; an equal stamp counts as already
  // handled.
  if (sent.updated_at <= store.remote_applied_at) return;
  // Recorded before the link is checked, so a rejected link is not rejected again on later polls.
  change_library([&](Store& library) { library.remote_applied_at = sent.updated_at; });
  if (!is_web_link(sent.link)) {
    toast("A playlist was sent from your phone, but the link isn't valid. Check it and send it again.",
          ToastKind::Error);
    return;
  }
  // A link already in the library is switched to rather than added twice; the whole source value
  // is compared.
  Source source = M3uUrlSource{sent.link};
  for (const Playlist& playlist : store.playlists) {
    if (playlist.source != source) continue;
    const uint64_t id = playlist.id;
    change_library([&](Store& library) { library.active = id; });
    switch_playlist(id, false);
    navigation.screen = Screen{Screen::Home};
    toast("Playlist received from your phone", ToastKind::Success);
    return;
  }
  Playlist added;
  if (!sent.name.empty()) {
    added.name = sent.name;
  } else if (!store.playlists.empty()) {
    // An unnamed sending is numbered after the current count: with 2 playlists the new one is
    // "KALDORA VIEW 3".
    added.name = "KALDORA VIEW " + std::to_string(store.playlists.size() + 1);
  } else {
    added.name = "KALDORA VIEW";
  }
  // The id is reserved through change_library_unsaved, and the finished playlist is pushed in a
  // separate change_library.
  change_library_unsaved([&](Store& library) { added.id = library.next_playlist_id(); });
  added.added_at = services.unix_now();
  added.source = std::move(source);
  const uint64_t id = added.id;
  const std::string name = added.name;
  change_library([&](Store& library) { library.playlists.push_back(std::move(added)); });
  switch_playlist(id, false);
  // Any open form is closed, since the received playlist has just become the active one.
  dialogs.form.reset();
  navigation.screen = Screen{Screen::Home};
  toast_naming("Playlist received from your phone · loading ", name, "…", ToastKind::Success);
}
