#pragma once
// The offer of a newer version: what is offered and, after "Install now", the installer download's
// progress until the program closes for the installation.
#include <cstdint>
#include <string>

#include "maker/update_records.hpp"
#include "ui/dialogs/modal.hpp"

inline constexpr const char* kUpdateModalId = "##update_modal";

// How far a download is: the whole percentage (capped at 100) and the bar's text. Without a known
// total the bar stays empty and the text has no number.
struct DownloadShown {
  float fraction = 0;
  std::string text;
};
DownloadShown download_shown(uint64_t received, uint64_t total);

// The dialog's contents for one frame. `progress` is the running download, or null; the buttons show
// only while none runs.
void update_dialog(const UpdateInfo& info, const DownloadProgress* progress, ChoiceModalAnswer& answer);

ChoiceModalAnswer show_update_modal(const UpdateInfo& info, const DownloadProgressHandle& progress);
