#pragma once
// The subscription dialog: a link, a provider login or an M3U file, an optional name, the error of the
// last failed submission and two buttons. It edits the form in place and reports what the user did;
// checking and saving the form is the caller's.
#include <functional>
#include <optional>
#include <string>

#include "app/playlist_form.hpp"
#include "platform/file_dialog.hpp"

inline constexpr const char* kSubscriptionModalId = "##subscription_modal";

// Runs the native file-open dialog: the chosen path, none when the user cancelled.
using FileChooser = std::function<std::optional<std::string>(const FileDialogRequest&)>;

// What the file row's Browse asks of the file dialog.
FileDialogRequest playlist_file_request();

// The dialog's contents for one frame. Sets `submitted` when the primary button is clicked or Enter
// is pressed, `cancelled` when Cancel is clicked; the caller clears both before each frame.
void subscription_dialog(PlaylistForm& form, bool& submitted, bool& cancelled, const FileChooser& choose_file);

struct SubscriptionModalAnswer {
  bool should_close = false;  // the backdrop was clicked, or Escape pressed
  bool submitted = false;
  bool cancelled = false;
};
SubscriptionModalAnswer show_subscription_modal(PlaylistForm& form, const FileChooser& choose_file);
