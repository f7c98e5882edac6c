#pragma once
// File access for the data folder: whole-file reads, private folders and replace-by-rename writes.
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "platform/result.hpp"

using Done = std::monostate;

// The whole file's bytes, or an error text.
Result<std::string> read_whole_file(const std::filesystem::path& path);

// Creates `folder` with every missing parent; each folder made here gets mode 0700.
Result<Done> create_private_folders(const std::filesystem::path& folder);

enum class Durability {
  Renamed,  // the rename alone: a reader sees the old or the new file
  Synced,   // and the new bytes reach the disk before the rename
};

// Writes `bytes` to `target` through a sibling temporary file (the target's extension replaced by
// "tmp", mode 0600) that is then renamed onto the target. Missing parent folders are made first.
// On failure the target is untouched; a temporary file may be left for the next write to overwrite.
Result<Done> write_atomic(const std::filesystem::path& target, std::string_view bytes,
                          Durability durability = Durability::Renamed);

// The temporary file write_atomic uses for `target`.
std::filesystem::path temporary_path_for(const std::filesystem::path& target);
