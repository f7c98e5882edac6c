#pragma once
// The subscription form while its dialog is open: texts as typed, kept until it is saved or cancelled.
#include <cstdint>
#include <optional>
#include <string>

enum class FormMode : uint8_t { Login, Link, File };

struct PlaylistForm {
  FormMode mode = FormMode::Login;
  std::string server;
  std::string username;
  std::string password;
  std::string link;
  std::string file;
  std::string name;
  std::optional<std::string> error;  // shown in the form
  std::optional<uint64_t> editing;   // id of the playlist being edited; none when adding
};

// The form a new subscription starts with: the link form, every field empty.
inline PlaylistForm new_playlist_form() {
  PlaylistForm form;
  form.mode = FormMode::Link;
  return form;
}
