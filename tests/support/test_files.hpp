#pragma once
// Whole files read and written as bytes, for tests that prepare or inspect files on disk.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Writes `bytes` to `path`, creating its folder first.
void write_file(const std::filesystem::path& path, const std::string& bytes);

// The bytes of `path`; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// The names in `folder` (not below it) of the temporary files a replace-by-rename writes ("….tmp-" and
// six characters); none when the folder is missing.
std::vector<std::string> temporary_files_in(const std::filesystem::path& folder);

// Waits until `folder` holds such a temporary file, looking every millisecond (a write may be short);
// false when none appeared within `limit`.
bool wait_for_temporary_file(const std::filesystem::path& folder, std::chrono::seconds limit);

// Runs `open_it`, which opens the file at `path`. When `path` is a named pipe and `open_it` still waits
// after a few seconds (for a writer, as a plain open does), a writer comes and goes, again and again,
// until it returns: a reader that waits for one shows as a failed expectation, not a test that never ends.
// True when a writer came because a reader waited for one.
bool open_beside_a_pipe(const std::filesystem::path& path, const std::function<void()>& open_it);
