#pragma once
// The subscription form while its dialog is open: texts as typed, kept until it is saved or cancelled.
// Each way of entering a service keeps its own texts; switching between them clears none.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "store/model.hpp"

// No server address or playlist link is longer than this: a longer text is something else pasted
// into the field (a page, a file), which would be stored and then fail to load as a network fault.
// The fields take no more, and a longer text from elsewhere is refused when submitted.
inline constexpr size_t kLongestAddress = 4096;
// What the form says of a longer address, when it is submitted or pasted.
inline constexpr const char* kLinkTooLong = "That link is too long. Paste the full link we sent you.";
inline constexpr const char* kServerTooLong = "That server address is too long. Enter the one from your provider.";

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
