#pragma once
// A framed caption and value that copies itself when clicked (the pairing panel's TV code and PIN).
#include <string_view>

#include "ui/widgets/interaction.hpp"

// The caption small and muted above the value large in the accent colour; "Click to copy" while
// hovered. The caller puts the value on the clipboard when it was clicked.
Response copy_chip(std::string_view caption, std::string_view value);
