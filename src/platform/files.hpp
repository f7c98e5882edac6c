#pragma once
// File access for the data folder: whole-file reads, private folders and replace-by-rename writes.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/result.hpp"

using Done = std::monostate;

// The whole file's bytes, or an error text.
// Whether anything stands at the path, a dangling link included (a name that is taken).
bool exists_or_is_link(const std::filesystem::path& path);

// Opens the file at `path` (through links) for reading when it is a regular file. Otherwise, or on an
// error, the reason: the system's text ("No such file or directory", "Is a directory") or, for a named
// pipe, a device or a socket, a text of the same kind ("Is a named pipe, not a file"). Never waits for
// a pipe's writer and never opens a device. The caller closes the descriptor.
Result<int> open_regular_file(const std::filesystem::path& path);

// Whether `open_regular_file` opens the file at `path` (it is opened and closed again): done, or its
// reason. For a question asked before the file is read, such as a form's check of a chosen file.
Result<Done> check_regular_file(const std::filesystem::path& path);

// The file's bytes; `spare_capacity` bytes are reserved behind them (for parsers that read past the
// end). A big file's buffer is asked for huge pages (huge_pages.hpp) before it is filled.
Result<std::string> read_whole_file(const std::filesystem::path& path, size_t spare_capacity = 0);

// The bytes of a small file of the program's own: fails (as read_whole_file does, or as "Larger than
// {longest} bytes") when it holds more than `longest` bytes, so that a huge file in its place is never
// read whole.
Result<std::string> read_small_file(const std::filesystem::path& path, size_t longest);

// Creates `folder` with every missing parent; each folder made here gets mode 0700.
Result<Done> create_private_folders(const std::filesystem::path& folder);

// Sets an existing folder that belongs to this user to mode 0700; a folder of another user, a link or
// a missing folder is left alone. Best effort: a failure changes nothing else.
void make_owned_folder_private(const std::filesystem::path& folder);

enum class Durability {
  Renamed,  // the rename alone: a reader sees the old or the new file
  Synced,   // and the new bytes reach the disk before the rename, and the rename before returning
};

// Writes `bytes` to `target` through a new sibling temporary file ("{target}.tmp-" and six random
// characters, mode 0600, made with O_EXCL and never through a link) that is then renamed onto the
// target. Missing parent folders are made first. On failure the target is untouched and the temporary
// file is removed.
Result<Done> write_atomic(const std::filesystem::path& target, std::string_view bytes,
                          Durability durability = Durability::Renamed);

// Appends one piece to the file being written; false (with errno set) when the write fails.
using PieceWriter = std::function<bool(std::string_view)>;

// write_atomic for bytes made piece by piece (a large file is never held whole): `write_pieces` gets a
// PieceWriter for the temporary file. When a piece cannot be written or `write_pieces` fails, the target
// is untouched, the temporary file is removed and the error is the write's or that of `write_pieces`.
Result<Done> write_atomic_pieces(const std::filesystem::path& target,
                                 const std::function<Result<Done>(const PieceWriter&)>& write_pieces,
                                 Durability durability = Durability::Renamed);

// Whether a file name is that of a target whose temporary files a sweep removes.
using TargetNames = std::function<bool(std::string_view target_name)>;

// Removes from `folder` (not below it; the empty folder is the current one) the temporary files of
// `write_atomic` and `create_file_once` that an ended program left behind, such as one killed between
// writing and renaming: files of this user named "{target}.tmp-" and six random characters, for a target
// that `is_own_target` accepts, that no running program is still writing. The folder may hold the
// user's own files, even ones named like that: only the targets' leftovers go; best effort.
void remove_abandoned_temporaries(const std::filesystem::path& folder, const TargetNames& is_own_target);
// The same for the temporary files of one target alone.
void remove_abandoned_temporaries_of(const std::filesystem::path& target);

// Makes `target` with `bytes` only when no file has that name, never replacing one: the bytes go to a
// sibling temporary file as above, are synced, and the file is linked into place, so no reader ever
// sees it short. True when made; false when a file of that name was there already.
Result<bool> create_file_once(const std::filesystem::path& target, std::string_view bytes);
