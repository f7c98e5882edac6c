/*
 * Fills an edit form from a stored playlist. The source alternative decides the mode, and only
 * that mode's fields are copied while the others stay empty.
 */
#include "app/playlist_form.hpp"

#include <type_traits>
#include <variant>

PlaylistForm PlaylistForm::from_playlist(const Playlist& playlist) {
  PlaylistForm form;
  form.editing = playlist.id;
  form.name = playlist.name;
  std::visit(
      [&](const auto& source) {
        using S = std::decay_t<decltype(source)>;
        if constexpr (std::is_same_v<S, XtreamSource>) {
          form.mode = FormMode::Login;
          form.server = source.server;
          form.username = source.username;
          form.password = source.password;
        } else if constexpr (std::is_same_v<S, M3uUrlSource>) {
          form.mode = FormMode::Link;
          form.link = source.url;
        } else {
          form.mode = FormMode::File;
          form.file = source.path;
        }
      },
      playlist.source);
  return form;
}
