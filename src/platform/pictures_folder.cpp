/*
 * Looks for the Pictures folder in the environment, then in the user-dirs file under the config
 * folder, then as an existing $HOME/Pictures, taking the first step that yields an absolute path.
 */
#include "platform/pictures_folder.hpp"

#include <cstdlib>
#include <string>

#include "platform/files.hpp"

namespace {

constexpr std::string_view kKey = "XDG_PICTURES_DIR=";

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  // An empty variable counts as unset, so callers may call front() on any value returned.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// The value after "=": a double-quoted text with backslash escapes, or a bare word.
std::string unquote(std::string_view value) {
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.remove_suffix(1);
  if (value.empty() || value.front() != '"') return std::string(value);
  std::string out;
  for (size_t i = 1; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '"') break;
    // A backslash takes the next character literally, so "a\"b" gives a"b; a lone backslash at the
    // end is kept, and anything after the closing quote is dropped.
    if (c == '\\' && i + 1 < value.size()) {
      out += value[++i];
      continue;
    }
    out += c;
  }
  return out;
}

std::optional<std::filesystem::path> expand(const std::string& value, std::string_view home) {
  if (value == "$HOME" || value.starts_with("$HOME/")) {
    if (home.empty() || home.front() != '/') return std::nullopt;
    // substr(5) drops only "$HOME" and keeps the slash: "$HOME/Pics" with home "/home/u/" gives
    // "/home/u//Pics", which is normalised to /home/u/Pics.
    return std::filesystem::path(std::string(home) + value.substr(5)).lexically_normal();
  }
  if (!value.starts_with('/')) return std::nullopt;
  return std::filesystem::path(value).lexically_normal();
}

}  // namespace

std::optional<std::filesystem::path> pictures_folder_in_user_dirs(std::string_view text, std::string_view home) {
  std::optional<std::string> last;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    // Later matches overwrite earlier ones, so an unusable last line gives none even when an
    // earlier line was usable.
    if (line.starts_with(kKey)) last = unquote(line.substr(kKey.size()));
  }
  if (!last) return std::nullopt;
  return expand(*last, home);
}

std::optional<std::filesystem::path> pictures_folder() {
  if (std::optional<std::string> named = environment("XDG_PICTURES_DIR"); named && named->front() == '/')
    return std::filesystem::path(*named);
  const std::string home = environment("HOME").value_or(std::string());
  std::filesystem::path config;
  // A relative XDG_CONFIG_HOME is ignored and $HOME/.config is used instead.
  if (std::optional<std::string> xdg = environment("XDG_CONFIG_HOME"); xdg && xdg->front() == '/') {
    config = *xdg;
  } else if (!home.empty()) {
    config = std::filesystem::path(home) / ".config";
  }
  if (!config.empty()) {
    Result<std::string> text = read_whole_file(config / "user-dirs.dirs");
    if (text.ok()) {
      // An unreadable or unusable user-dirs file falls through to $HOME/Pictures rather than
      // failing.
      if (auto folder = pictures_folder_in_user_dirs(text.value(), home)) return folder;
    }
  }
  if (home.empty()) return std::nullopt;
  std::error_code ignored;
  std::filesystem::path fallback = std::filesystem::path(home) / "Pictures";
  if (std::filesystem::is_directory(fallback, ignored)) return fallback;
  return std::nullopt;
}
