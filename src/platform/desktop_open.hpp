#pragma once
// Handing links and folders to the desktop (xdg-open) without waiting. The target is xdg-open's one
// argument, never part of a shell command.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files.hpp"
#include "platform/result.hpp"

// An http, https, mailto or tel link (scheme in any letter case), with something after the scheme and
// no control characters. Anything else (file:, javascript:, a bare word, an option) is never opened.
bool is_openable_link(std::string_view link);

// Opens the link in the user's browser, mail or telephone program. A refused link or a failed start
// gives a complete text.
Result<Done> open_link(const std::string& link);

// Creates `folder` with its parents (errors ignored) and shows it in the file manager. The folder is
// handed over as an absolute path, so that it never reads as an address or an option.
Result<Done> open_folder(const std::filesystem::path& folder);
