// The desktop's facilities as the screens use them: each goes through the App's services, so tests
// replace them, and failures the user should hear of become error toasts.
#include "app/app.hpp"

void App::copy_text(const std::string& text, std::string_view toast_text) {
  services.desktop.copy_text(text);
  toast_str(toast_text, ToastKind::Info);
}

void App::open_link(const std::string& link) {
  Result<Done> opened = services.desktop.open_link(link);
  if (!opened.ok()) toast_str(opened.error(), ToastKind::Error);
}

void App::open_folder(const std::filesystem::path& folder) {
  Result<Done> opened = services.desktop.open_folder(folder);
  if (!opened.ok()) toast_str(opened.error(), ToastKind::Error);
}

std::optional<std::string> App::choose_file(const FileDialogRequest& request) {
  Result<std::optional<std::string>> chosen = services.desktop.choose_file(request);
  if (!chosen.ok()) {
    toast_str(chosen.error(), ToastKind::Error);
    return std::nullopt;
  }
  return std::move(chosen).value();
}

std::optional<LocalTime> App::local_time(int64_t unix_seconds) const { return services.desktop.local_time(unix_seconds); }
