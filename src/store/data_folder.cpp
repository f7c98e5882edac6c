#include "store/data_folder.hpp"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/protection.hpp"

namespace {

constexpr const char* kProductFolder = "KALDORA VIEW";
constexpr std::string_view kLibraryFile = "library.json";
constexpr std::string_view kCacheFilePrefix = "playlist-";
constexpr std::string_view kCacheFileSuffix = ".json";

const char* environment(const char* name) { return std::getenv(name); }

bool is_absolute_text(const char* value) { return value && value[0] == '/'; }

}  // namespace

std::filesystem::path data_dir() {
  if (const char* chosen = environment("KALDORA_DATA_DIR")) return std::filesystem::path(chosen);
  if (const char* xdg = environment("XDG_DATA_HOME"); is_absolute_text(xdg))
    return path_join(xdg, kProductFolder);
  if (const char* home = environment("HOME"); is_absolute_text(home))
    return path_join(path_join(home, ".local/share"), kProductFolder);
  return path_join(".", kProductFolder);
}

std::filesystem::path path_join(const std::filesystem::path& folder, const std::string& name) {
  return folder / name;
}

std::filesystem::path join_path_owned(const std::filesystem::path& folder, std::string&& name) {
  return folder / std::filesystem::path(std::move(name));
}

std::filesystem::path library_path() { return path_join(data_dir(), std::string(kLibraryFile)); }

std::filesystem::path cache_folder() { return path_join(data_dir(), "cache"); }

std::filesystem::path cache_path(uint64_t playlist_id) { return cache_path_in(data_dir(), playlist_id); }

std::filesystem::path cache_path_in(const std::filesystem::path& data_folder, uint64_t playlist_id) {
  std::string name = std::string(kCacheFilePrefix) + std::to_string(playlist_id) + std::string(kCacheFileSuffix);
  return join_path_owned(path_join(data_folder, "cache"), std::move(name));
}

namespace {

// "{prefix}{a number}{suffix}", the number in decimal.
bool is_numbered_name(std::string_view name, std::string_view prefix, std::string_view suffix) {
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
    return false;
  const std::string_view number = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The files written through a temporary file in the data folder: the library and the load-size files.
bool is_data_file_name(std::string_view name) {
  return name == kLibraryFile || is_numbered_name(name, "sizes_", ".txt");
}

bool is_cache_file_name(std::string_view name) { return is_numbered_name(name, kCacheFilePrefix, kCacheFileSuffix); }

}  // namespace

void remove_abandoned_save_files() {
  // The data folder may be one the user keeps other files in (even the current folder): only the
  // program's own names are swept.
  remove_abandoned_temporaries(data_dir(), is_data_file_name);
  remove_abandoned_temporaries(cache_folder(), is_cache_file_name);
  // A crash while the storage key was being made leaves a copy of the key beside it.
  if (const auto key = storage_key_path()) remove_abandoned_temporaries_of(*key);
}

Result<Done> make_data_folder() {
  std::filesystem::path folder = data_dir();
  if (auto made = create_private_folders(folder); !made) return made;
  if (!environment("KALDORA_DATA_DIR")) make_owned_folder_private(folder);
  return Done{};
}

Result<Done> make_cache_folder() {
  if (auto made = make_data_folder(); !made) return made;
  std::filesystem::path folder = cache_folder();
  if (auto made = create_private_folders(folder); !made) return made;
  make_owned_folder_private(folder);
  return Done{};
}
