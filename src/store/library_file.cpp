#include <chrono>
#include <cstdio>

#include "platform/files.hpp"
#include "platform/protection.hpp"
#include "store/data_folder.hpp"
#include "store/item_bounds.hpp"
#include "store/search_key.hpp"
#include "store/store.hpp"

namespace {

int64_t unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::optional<Store> read_library_file(const std::filesystem::path& path) {
  auto bytes = read_whole_file(path);
  if (!bytes) return std::nullopt;
  auto text = unprotect_stored_bytes(bytes.value());
  if (!text) return std::nullopt;
  auto store = Store::from_json(text.value());
  if (!store) return std::nullopt;
  // A file of an older version may hold a name of megabytes, which every later save would write again.
  bound_library_texts(store.value());
  return std::move(store).value();
}

namespace {

// Keeps the user's data: an unusable file (for example protected under another key) is moved aside,
// bytes unchanged, so the next save does not destroy it.
void set_aside_unusable_library(const std::filesystem::path& path) {
  std::filesystem::path destination = unusable_library_destination(unix_now());
  std::rename(path.c_str(), destination.c_str());
}

}  // namespace

std::filesystem::path unusable_library_destination(int64_t unix_seconds) {
  std::string stem = "library-unreadable-" + std::to_string(unix_seconds);
  std::filesystem::path candidate = path_join(data_dir(), stem + ".json");
  for (int n = 2; exists_or_is_link(candidate) && n < 1000; ++n)
    candidate = path_join(data_dir(), stem + "-" + std::to_string(n) + ".json");
  return candidate;
}

Store Store::load() {
  std::filesystem::path path = library_path();
  Store store;
  if (exists_or_is_link(path)) {
    if (auto read = read_library_file(path)) store = std::move(*read);
    else set_aside_unusable_library(path);
  }
  fill_saved_search_keys(store);
  return store;
}

Result<Done> save_library(const Store& store) {
  auto protected_bytes = protect_stored_text(store.to_json());
  if (!protected_bytes) return error_text(protected_bytes.error());
  if (auto folder = make_data_folder(); !folder) return folder;
  return write_atomic(library_path(), protected_bytes.value(), Durability::Synced);
}
