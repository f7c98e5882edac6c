#pragma once
// The question before a playlist is removed with its favourites and watch history.
#include <string>

#include "ui/dialogs/modal.hpp"

inline constexpr const char* kDeletePlaylistModalId = "##delete_playlist_modal";

// The dialog's contents for one frame; `name` is the playlist's.
void delete_playlist_dialog(const std::string& name, ChoiceModalAnswer& answer);

ChoiceModalAnswer show_delete_playlist_modal(const std::string& name);
