#pragma once
// The desktop's clipboard, through the window toolkit. GUI thread only.
#include <string>

// Puts `text` on the clipboard. Without a window (no toolkit running) nothing happens.
void copy_to_clipboard(const std::string& text);
