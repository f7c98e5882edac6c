// The subscription form's submission: the typed texts checked and turned into a playlist, which is
// added or changed, saved and loaded.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/app.hpp"
#include "platform/files.hpp"
#include "provider/xtream_client.hpp"
#include "store/catalog_cache.hpp"
#include "text/white_space.hpp"

namespace {

std::string_view trimmed(std::string_view text) { return trim_white_space(text); }

std::string_view without_quotes(std::string_view text) {
  while (!text.empty() && text.front() == '"') text.remove_prefix(1);
  while (!text.empty() && text.back() == '"') text.remove_suffix(1);
  return text;
}

// Why the file at `path` cannot be a playlist's file: none when the loader can open it. A missing file
// is "not found"; something else in its place (a folder too, which is not "not found" either) or a file
// that cannot be opened gives the reason the loader would give ("Is a named pipe, not a file").
std::optional<std::string> file_problem(const std::string& path) {
  const Result<Done> opened = check_regular_file(path);
  if (opened) return std::nullopt;
  std::error_code error;
  if (std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found)
    return "That file wasn't found. Choose it again with Browse.";
  return "Couldn't open that file: " + opened.error() + ". Choose an M3U file with Browse.";
}

struct FormPlaylist {
  Source source;
  std::string name;
};

// The source and name the form describes, or the sentence that tells the user what to fix.
Result<FormPlaylist> read_form(const PlaylistForm& form) {
  using R = Result<FormPlaylist>;
  FormPlaylist out;
  switch (form.mode) {
    case FormMode::Login: {
      if (trimmed(form.server).empty()) return R::failure("Enter the server address from your provider.");
      if (trimmed(form.server).size() > kLongestAddress)
        return R::failure(kServerTooLong);
      const std::string_view user = trimmed(form.username), password = trimmed(form.password);
      if (user.empty() || password.empty()) return R::failure("Enter both your username and password.");
      out.source = XtreamSource{normalize_server_url(form.server), std::string(user), std::string(password)};
      break;
    }
    case FormMode::Link: {
      const std::string_view link = trimmed(form.link);
      if (!link.starts_with("http://") && !link.starts_with("https://")) {
        return R::failure("Paste the full link we sent you. It starts with http:// or https://");
      }
      if (link.size() > kLongestAddress) return R::failure(kLinkTooLong);
      out.source = M3uUrlSource{std::string(link)};
      break;
    }
    case FormMode::File: {
      const std::string path(without_quotes(trimmed(form.file)));
      if (path.empty()) return R::failure("Choose an M3U file on this computer.");
      if (std::optional<std::string> problem = file_problem(path)) return R::failure(std::move(*problem));
      out.source = M3uFileSource{path};
      break;
    }
  }
  out.name = std::string(trimmed(form.name));
  if (out.name.empty()) {
    if (form.mode == FormMode::File) {
      const std::filesystem::path file(std::get<M3uFileSource>(out.source).path);
      out.name = file.has_filename() ? file.stem().string() : "My playlist";
      if (out.name.empty()) out.name = "My playlist";
    } else {
      out.name = "KALDORA VIEW";
    }
  }
  return R(std::move(out));
}

void add_playlist(App& app, FormPlaylist made) {
  uint64_t id = 0;
  app.change_library([&](Store& library) {
    id = library.next_playlist_id();
    library.playlists.push_back(Playlist{id, made.name, std::move(made.source), app.services.unix_now(), std::nullopt});
  });
  app.switch_playlist(id, false);
  app.navigation.screen = Screen{Screen::Home};
  app.toast_naming("Loading ", made.name, "\xE2\x80\xA6", ToastKind::Info);
}

void change_playlist(App& app, uint64_t id, FormPlaylist made) {
  const Playlist* found = nullptr;
  for (const Playlist& playlist : app.store.playlists) {
    if (playlist.id == id) found = &playlist;
  }
  if (!found) {
    // Removed while the form was open: say so instead of claiming a save.
    app.toast_str("That playlist was removed, so the changes weren't saved.", ToastKind::Error);
    return;
  }
  const bool same_source = found->source == made.source;
  app.change_library([&](Store& library) {
    Playlist& edited = library.playlists[static_cast<size_t>(found - library.playlists.data())];
    edited.name = made.name;
    if (!same_source) {
      edited.source = std::move(made.source);
      edited.account.reset();
    }
  });
  if (same_source) {
    app.toast_str("Playlist saved", ToastKind::Success);
    return;
  }
  app.load_registry->playlist_edited(id);  // a load of the old source must not write the new one's cache
  delete_catalog_cache(id);
  app.switch_playlist(id, false);
  app.toast_naming("Loading ", made.name, "\xE2\x80\xA6", ToastKind::Info);
}

}  // namespace

void App::submit_playlist_form() {
  if (!dialogs.form) return;
  Result<FormPlaylist> read = read_form(*dialogs.form);
  if (!read.ok()) {
    dialogs.form->error = read.error();
    return;
  }
  const std::optional<uint64_t> editing = dialogs.form->editing;
  dialogs.form.reset();
  if (editing) {
    change_playlist(*this, *editing, std::move(read).value());
  } else {
    add_playlist(*this, std::move(read).value());
  }
}
