#pragma once
// The user's Pictures folder as the desktop names it.
#include <filesystem>
#include <optional>
#include <string_view>

// `$XDG_PICTURES_DIR` when it is an absolute path; else the `XDG_PICTURES_DIR=` line of
// `${XDG_CONFIG_HOME:-$HOME/.config}/user-dirs.dirs` ("$HOME/…" or an absolute path); else
// `$HOME/Pictures` when that folder exists. None when none of these gives a folder: the caller then
// uses the data folder.
std::optional<std::filesystem::path> pictures_folder();

// The folder named by one `user-dirs.dirs` text for `XDG_PICTURES_DIR` (the last assignment wins, as
// when the file is read by a shell), with "$HOME" expanded to `home`. None when the file has no usable
// line: no such line, a relative path, or "$HOME" without a home.
std::optional<std::filesystem::path> pictures_folder_in_user_dirs(std::string_view text, std::string_view home);
