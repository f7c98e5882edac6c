#include "platform/file_dialog.hpp"

#include <gtk/gtk.h>

namespace {

bool is_glob_special(char c) { return c == '*' || c == '?' || c == '[' || c == ']' || c == '\\'; }

// GTK is made ready once, on the GUI thread, the first time a dialog is asked for. It must leave the
// process locale alone: the player library needs numbers read the "C" way.
bool gtk_ready() {
  static const bool ready = [] {
    gtk_disable_setlocale();
    return gtk_init_check(nullptr, nullptr) != FALSE;
  }();
  return ready;
}

GtkFileFilter* make_filter(const FileDialogRequest& request) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, request.filter_name.c_str());
  if (request.extensions.empty()) gtk_file_filter_add_pattern(filter, "*");
  for (const std::string& extension : request.extensions)
    gtk_file_filter_add_pattern(filter, any_case_pattern(extension).c_str());
  return filter;
}

// Lets GTK finish hiding the dialog before the frame goes on.
void settle_events() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

}  // namespace

std::string any_case_pattern(std::string_view extension) {
  std::string pattern = "*.";
  for (char c : extension) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter) {
      const char lower = static_cast<char>(c | 0x20);
      const char upper = static_cast<char>(lower & ~0x20);
      pattern += '[';
      pattern += lower;
      pattern += upper;
      pattern += ']';
    } else if (is_glob_special(c)) {
      pattern += '[';
      pattern += c;
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

Result<std::optional<std::string>> choose_file_to_open(const FileDialogRequest& request) {
  if (!gtk_ready()) return Result<std::optional<std::string>>::failure("The file dialog couldn't be opened.");
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(request.title.c_str(), nullptr,
                                                             GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(dialog), TRUE);
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), make_filter(request));  // the chooser owns it
  std::optional<std::string> chosen;
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    if (gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
      chosen = std::string(path);
      g_free(path);
    }
  }
  g_object_unref(dialog);
  settle_events();
  return chosen;
}
