#pragma once
// The library file and the store's operations. Store::load and the operations themselves are members
// of Store (model.hpp); these are the pieces around them, saving among them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/files.hpp"
#include "store/model.hpp"

// Most recently watched entries kept.
inline constexpr size_t kRecentLimit = 60;

// Saves the library, its error kept: the indented text, protected, written to library.json (synced
// before the rename).
Result<Done> save_library(const Store& store);

// The Store of the library file at `path`, read as Store::load reads it but without its fall-back:
// none when the file is missing or unusable, which is then left where it is. Writes nothing. Its texts
// are bounded as a source's are where they enter (bound_library_texts, store/item_bounds.hpp).
std::optional<Store> read_library_file(const std::filesystem::path& path);

// The playlist a start makes active: the saved active one, else the first; none without playlists.
const Playlist* playlist_opened_at_start(const Store& store);

// Where an unusable library file is kept before anything replaces it:
// library-unreadable-{unix seconds}.json in the data folder (a free name; "-2", "-3"... when taken).
std::filesystem::path unusable_library_destination(int64_t unix_seconds);

// Removes the entries of `playlist` with the item key `key`; the others keep their order.
void remove_saved_entry(std::vector<Saved>& entries, uint64_t playlist, std::string_view key);
// Removes every entry of `playlist`; the others keep their order.
void remove_saved_of_playlist(std::vector<Saved>& entries, uint64_t playlist);
