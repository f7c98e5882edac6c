#pragma once
// Where everything kept between runs lies, worked out anew at every call.
#include <cstdint>
#include <filesystem>
#include <string>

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
// The cache folder in the data folder.
std::filesystem::path cache_folder();
