#pragma once
// Where everything kept between runs lies, worked out anew at every call.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/files.hpp"

// KALDORA_DATA_DIR when set (unchanged; empty means the current folder), else the user's data folder
// ($XDG_DATA_HOME when absolute, else $HOME/.local/share) joined with "KALDORA VIEW", else
// "./KALDORA VIEW".
std::filesystem::path data_dir();

// `folder` then `name` with one "/" between them; an absolute name replaces the folder and an empty
// folder gives the name alone.
std::filesystem::path path_join(const std::filesystem::path& folder, const std::string& name);
std::filesystem::path join_path_owned(const std::filesystem::path& folder, std::string&& name);

// library.json in the data folder.
std::filesystem::path library_path();
// cache/playlist-{id}.json in the data folder.
std::filesystem::path cache_path(uint64_t playlist_id);
// The same in the data folder `data_folder`, for a thread that must not look the folder up itself.
std::filesystem::path cache_path_in(const std::filesystem::path& data_folder, uint64_t playlist_id);
// The cache folder in the data folder.
std::filesystem::path cache_folder();

// Removes the temporary files that saves interrupted by a crash left in the data folder and the cache
// folder, and beside the storage key: each is a whole copy of what was being saved. Called once at start.
void remove_abandoned_save_files();

// Makes the data folder when missing (mode 0700). The default data folder is also set to 0700 when it
// exists already and belongs to the user; a folder named by KALDORA_DATA_DIR is left as the user made it.
Result<Done> make_data_folder();
// The same for the data folder, then the cache folder, which is always set to 0700 when it is the user's.
Result<Done> make_cache_folder();
