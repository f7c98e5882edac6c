#pragma once
// The title of the screen shown, as the top bar writes it.
#include <string>

#include "app/screen.hpp"

std::string screen_title(const Screen& screen);
// The name of a catalogue kind: "Live TV", "Movies" or "Series".
const char* kind_title(Kind kind);
// The glyph standing for a catalogue kind: 📺, 🎬 or 🎞.
const char* kind_glyph(Kind kind);
