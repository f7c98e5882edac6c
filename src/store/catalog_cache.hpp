#pragma once
// One protected cache file per playlist (cache/playlist-{id}.json in the data folder) holding its
// catalogue in the compact form. Used from loader threads and the GUI thread: writes and deletions of
// one playlist's file are serialised in this process; reads need no lock because files are replaced
// whole by rename.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/files.hpp"
#include "platform/still_wanted.hpp"
#include "store/model.hpp"

class CatalogReader;

// Writes the catalogue, protected, replacing the old file. `keep_writing` is asked under the file's lock
// before anything is written, and then between the pieces: a write told to stop leaves the old file as
// it was (or no file, when a deletion waited for the lock) and removes its temporary file.
Result<Done> write_catalog_cache(uint64_t playlist_id, const Catalog& catalog, const StillWanted& keep_writing = {});

// The cached catalogue with its search keys filled, or none when the file is missing, cannot be
// unprotected or is not a catalogue.
std::optional<Catalog> load_catalog_cache(uint64_t playlist_id);
// The same with a reader kept by the caller, whose parser memory is then reused.
std::optional<Catalog> load_catalog_cache(uint64_t playlist_id, CatalogReader& reader);
// The same for the cache file at `path`.
std::optional<Catalog> load_catalog_cache_file(const std::filesystem::path& path, CatalogReader& reader);

// Deletes the playlist's cache file; errors (also a missing file) are dropped.
void delete_catalog_cache(uint64_t playlist_id);

// Removes the cache folder with everything in it; errors (also a missing folder) are dropped.
void clear_catalog_cache();
