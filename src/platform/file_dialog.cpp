#include "platform/file_dialog.hpp"

#include <dlfcn.h>
#include <gtk/gtk.h>

namespace {

bool is_glob_special(char c) { return c == '*' || c == '?' || c == '[' || c == ']' || c == '\\'; }

// GTK is opened on the first dialog rather than linked: loading it and its thirty-odd libraries at
// every start costs a noticeable part of the time to the first frame, and most runs never open a
// file. Its header gives the types; the few functions the dialog needs are looked up.
struct Gtk {
  decltype(&gtk_disable_setlocale) disable_setlocale;
  decltype(&gtk_init_check) init_check;
  decltype(&gtk_file_filter_new) file_filter_new;
  decltype(&gtk_file_filter_set_name) file_filter_set_name;
  decltype(&gtk_file_filter_add_pattern) file_filter_add_pattern;
  decltype(&gtk_events_pending) events_pending;
  decltype(&gtk_main_iteration_do) main_iteration_do;
  decltype(&gtk_file_chooser_native_new) file_chooser_native_new;
  decltype(&gtk_native_dialog_set_modal) native_dialog_set_modal;
  decltype(&gtk_native_dialog_run) native_dialog_run;
  decltype(&gtk_file_chooser_set_local_only) file_chooser_set_local_only;
  decltype(&gtk_file_chooser_add_filter) file_chooser_add_filter;
  decltype(&gtk_file_chooser_get_filename) file_chooser_get_filename;
  decltype(&::g_free) free;
  decltype(&::g_object_unref) object_unref;
};

template <class F>
bool look_up(void* library, const char* name, F*& function) {
  function = reinterpret_cast<F*>(dlsym(library, name));
  return function != nullptr;
}

// The library stays loaded for the rest of the run (GTK cannot be unloaded once initialised).
std::optional<Gtk> open_gtk() {
  void* library = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_GLOBAL);
  if (!library) return std::nullopt;
  Gtk gtk{};
  const bool complete =
      look_up(library, "gtk_disable_setlocale", gtk.disable_setlocale) &&
      look_up(library, "gtk_init_check", gtk.init_check) &&
      look_up(library, "gtk_file_filter_new", gtk.file_filter_new) &&
      look_up(library, "gtk_file_filter_set_name", gtk.file_filter_set_name) &&
      look_up(library, "gtk_file_filter_add_pattern", gtk.file_filter_add_pattern) &&
      look_up(library, "gtk_events_pending", gtk.events_pending) &&
      look_up(library, "gtk_main_iteration_do", gtk.main_iteration_do) &&
      look_up(library, "gtk_file_chooser_native_new", gtk.file_chooser_native_new) &&
      look_up(library, "gtk_native_dialog_set_modal", gtk.native_dialog_set_modal) &&
      look_up(library, "gtk_native_dialog_run", gtk.native_dialog_run) &&
      look_up(library, "gtk_file_chooser_set_local_only", gtk.file_chooser_set_local_only) &&
      look_up(library, "gtk_file_chooser_add_filter", gtk.file_chooser_add_filter) &&
      look_up(library, "gtk_file_chooser_get_filename", gtk.file_chooser_get_filename) &&
      look_up(library, "g_free", gtk.free) && look_up(library, "g_object_unref", gtk.object_unref);
  if (!complete) return std::nullopt;
  return gtk;
}

// GTK is made ready once, on the GUI thread, the first time a dialog is asked for. It must leave the
// process locale alone: the player library needs numbers read the "C" way.
const Gtk* gtk_ready() {
  static const std::optional<Gtk> ready = []() -> std::optional<Gtk> {
    std::optional<Gtk> gtk = open_gtk();
    if (!gtk) return std::nullopt;
    gtk->disable_setlocale();
    if (gtk->init_check(nullptr, nullptr) == FALSE) return std::nullopt;
    return gtk;
  }();
  return ready ? &*ready : nullptr;
}

GtkFileFilter* make_filter(const Gtk& gtk, const FileDialogRequest& request) {
  GtkFileFilter* filter = gtk.file_filter_new();
  gtk.file_filter_set_name(filter, request.filter_name.c_str());
  if (request.extensions.empty()) gtk.file_filter_add_pattern(filter, "*");
  for (const std::string& extension : request.extensions)
    gtk.file_filter_add_pattern(filter, any_case_pattern(extension).c_str());
  return filter;
}

// Lets GTK finish hiding the dialog before the frame goes on.
void settle_events(const Gtk& gtk) {
  while (gtk.events_pending()) gtk.main_iteration_do(0);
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
  const Gtk* gtk = gtk_ready();
  if (!gtk) return Result<std::optional<std::string>>::failure("The file dialog couldn't be opened.");
  GtkFileChooserNative* native = gtk->file_chooser_native_new(request.title.c_str(), nullptr,
                                                               GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
  // Plain casts: GTK's checked cast macros would call into the library by name.
  auto* dialog = reinterpret_cast<GtkNativeDialog*>(native);
  auto* chooser = reinterpret_cast<GtkFileChooser*>(native);
  gtk->native_dialog_set_modal(dialog, TRUE);
  gtk->file_chooser_set_local_only(chooser, TRUE);
  gtk->file_chooser_add_filter(chooser, make_filter(*gtk, request));  // the chooser owns it
  std::optional<std::string> chosen;
  if (gtk->native_dialog_run(dialog) == GTK_RESPONSE_ACCEPT) {
    if (char* path = gtk->file_chooser_get_filename(chooser)) {
      chosen = std::string(path);
      gtk->free(path);
    }
  }
  gtk->object_unref(native);
  settle_events(*gtk);
  return chosen;
}
