#pragma once
// The subscription form while its dialog is open: texts as typed, kept until it is saved or cancelled.
// Each way of entering a service keeps its own texts; switching between them clears none.
#include <cstdint>
#include <optional>
#include <string>

#include "store/model.hpp"

// Declared in this order; the dialog's tabs show Link, Login, File.
enum class FormMode : uint8_t { Login, Link, File };

struct PlaylistForm {
  FormMode mode = FormMode::Link;  // a new form starts on the link, the usual way in
  std::string server;
  std::string username;
  std::string password;
  std::string link;
  std::string file;
  std::string name;
  std::optional<std::string> error;  // shown in the form
  bool show_password = false;
  std::optional<uint64_t> editing;   // id of the playlist being edited; none when adding

  // The form for editing `playlist`: its name and the texts of its source under that source's mode.
  static PlaylistForm from_playlist(const Playlist& playlist);
};

// The form a new subscription starts with: the link form, every field empty.
inline PlaylistForm new_playlist_form() { return PlaylistForm{}; }
