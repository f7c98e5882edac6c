#pragma once
// The playlists: the add button, then one card per stored playlist with what it is (kind, source,
// counts, age, expiry, connections) and its actions (delete, edit, refresh or use). The screen changes
// nothing itself: it opens the subscription form, asks for a removal, or switches and refreshes
// through the App.
#include <cstdint>
#include <string>

#include "store/model.hpp"

class App;

// One line naming where a playlist comes from: "{user} @ {host}" for a provider login, the host of a
// link, the path of a file. A host never shows the user name and password written before an "@".
std::string source_label(const Source& source);

// "Xtream Codes", "M3U link" or "M3U file".
std::string source_kind_word(const Source& source);

// The facts line of a card, its parts joined with "  ·  "; empty when there is none. `catalog` is the
// playlist's catalogue in memory (the active playlist's only), or null; `expiry_date` the account's
// expiry as a date, empty when it has none.
std::string playlist_facts(const Playlist& playlist, const Catalog* catalog, int64_t now,
                           const std::string& expiry_date);

void playlist_manager_screen(App& app);
