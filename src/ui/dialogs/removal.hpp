#pragma once
// The question before a playlist is removed. The body is a plain stand-in (the question, the name and
// two answers) that the full dialog replaces.
#include <string>

#include "ui/dialogs/modal.hpp"

inline constexpr const char* kDeletePlaylistModalId = "##delete_playlist_modal";

ChoiceModalAnswer show_delete_playlist_modal(const std::string& name);
