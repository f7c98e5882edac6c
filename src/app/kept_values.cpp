// Values every frame reads, computed when what they derive from changes: the favourites' keys, whether
// a TV guide exists, the playlists and saved lists as drawn (Home's rows among them), and the player
// status.
#include "app/app.hpp"
#include "app/lists/list_filter.hpp"
#include "provider/m3u_import.hpp"

// Each bump changes every stamp below, so each kept value recomputes on its next read.
void App::library_changed() { ++library_revision_; }

// The key a kept value is checked against: revision, active playlist, and the list's data pointer
// and size. Switching playlists or growing a list therefore changes it too.
LibraryStamp App::library_stamp(const void* list, size_t size) const {
  return LibraryStamp{library_revision_, store.active, list, size};
}

const std::unordered_set<std::string>& App::favourite_item_keys() {
  return kept_.favourite_keys.get(library_stamp(store.favorites.data(), store.favorites.size()),
                                 [&] { return favourite_keys(store); });
}

bool App::provides_guide() const {
  // Keyed on the playlists list. True for a login source, or for a link that parse_xtream_link
  // accepts.
  return kept_.guide_source.get(library_stamp(store.playlists.data(), store.playlists.size()), [&] {
    const Playlist* playlist = active_playlist();
    if (!playlist) return false;
    if (std::holds_alternative<XtreamSource>(playlist->source)) return true;
    const auto* link = std::get_if<M3uUrlSource>(&playlist->source);
    return link != nullptr && parse_xtream_link(link->url).has_value();
  });
}

std::shared_ptr<const std::vector<Playlist>> App::playlists_shown() {
  // A shared copy, so a caller can keep drawing it while the store's list changes.
  return kept_.playlists.get(library_stamp(store.playlists.data(), store.playlists.size()),
                            [&] { return std::make_shared<const std::vector<Playlist>>(store.playlists); });
}

const std::vector<Saved>& App::active_favourites() {
  return kept_.active_favourites.get(library_stamp(store.favorites.data(), store.favorites.size()),
                                    [&] { return saved_of_playlist(store.favorites, store.active); });
}

const std::vector<Saved>& App::home_recent_row() {
  return kept_.home_recent.get(library_stamp(store.recent.data(), store.recent.size()), [&] {
    // Both Home rows take at most kRecentRowLength entries of the active playlist, in list order.
    return saved_of_playlist_first(store.recent, store.active, kRecentRowLength);
  });
}

const std::vector<Saved>& App::home_favourites_row() {
  return kept_.home_favourites.get(library_stamp(store.favorites.data(), store.favorites.size()), [&] {
    return saved_of_playlist_first(store.favorites, store.active, kRecentRowLength);
  });
}

const std::vector<Saved>& App::favourites_shown(Kind tab, const std::string& filter) {
  const LibraryStamp stamp = library_stamp(store.favorites.data(), store.favorites.size());
  // The tab and filter text are part of the key, so changing either recomputes from
  // active_favourites.
  return kept_.favourites_shown.get(std::make_tuple(stamp, tab, filter),
                                   [&] { return retain_saved_of_kind(active_favourites(), tab, filter); });
}

const std::vector<std::pair<size_t, Saved>>& App::history_shown(const std::string& filter) {
  const LibraryStamp stamp = library_stamp(store.recent.data(), store.recent.size());
  return kept_.history.get(std::make_pair(stamp, filter),
                          [&] { return matching_saved_of_playlist(store.recent, store.active, filter); });
}

const ShownPlayerStatus& App::player_status_shown() {
  KeptPlayerStatus& kept = kept_.player_status;
  // The built-in player exists when it was created (tests drive a stand-in in its place).
  const bool built_in = static_cast<bool>(playback.player);
  const Settings& chosen = store.settings;
  // Recomputed when nothing was computed yet, after recheck_player, or when the chosen player, the
  // custom player, the built-in player's presence or the found players differ from the last input.
  if (!kept.shown || kept.checks != playback.player_checks ||
      !same_player_input(kept.input, chosen.player, chosen.custom_player, built_in, playback.found_players)) {
    kept.input = player_status_input();
    kept.shown = shown_player_status(kept.input);
    kept.checks = playback.player_checks;
    // Counts recomputations only; reads served from the kept value do not add to it.
    ++kept.computations;
  }
  return *kept.shown;
}

void App::recheck_player() { ++playback.player_checks; }
