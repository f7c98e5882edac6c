#pragma once
// The desktop's native file-open dialog (GTK's GtkFileChooserNative, through the desktop portal where
// one runs). It is modal and runs on the GUI thread: the frame waits until the user has chosen.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.hpp"

// What the dialog asks: its title and one named filter. The extensions (without the dot) match in any
// letter case; an empty list shows every file. No start folder is given: the desktop picks it.
struct FileDialogRequest {
  std::string title;
  std::string filter_name;
  std::vector<std::string> extensions;
};

// The chosen file's path; none when the user cancelled. A failure text when the dialog cannot be shown
// (no display). GTK is set up on the first call only, so a run that never opens the dialog never pays
// for it.
Result<std::optional<std::string>> choose_file_to_open(const FileDialogRequest& request);

// The file-name pattern that matches one extension in any letter case: "m3u" gives "*.[mM]3[uU]".
std::string any_case_pattern(std::string_view extension);
