#pragma once
// The offer of a newer version. The body is a plain stand-in (the version, its notes, the download's
// progress and two answers) that the full dialog replaces.
#include "provider/update.hpp"
#include "ui/dialogs/modal.hpp"

inline constexpr const char* kUpdateModalId = "##update_modal";

ChoiceModalAnswer show_update_modal(const UpdateInfo& info, const DownloadProgressHandle& progress);
