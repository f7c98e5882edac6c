/*
 * Maps a catalogue kind or a screen tag to the fixed text and glyph the top bar shows; Browse
 * screens take their kind's title.
 */
#include "ui/widgets/screen_title.hpp"

const char* kind_title(Kind kind) {
  switch (kind) {
    case Kind::Live: return "Live TV";
    case Kind::Movie: return "Movies";
    case Kind::Series: return "Series";
  }
  // Reached only for a value outside the listed cases, which gets an empty string.
  return "";
}

const char* kind_glyph(Kind kind) {
  switch (kind) {
    case Kind::Live: return "\xF0\x9F\x93\xBA";    // 📺
    case Kind::Movie: return "\xF0\x9F\x8E\xAC";   // 🎬
    case Kind::Series: return "\xF0\x9F\x8E\x9E";  // 🎞
  }
  return "";
}

std::string screen_title(const Screen& screen) {
  switch (screen.tag) {
    case Screen::Home: return "Home";
    case Screen::Browse: return kind_title(screen.kind);
    case Screen::Favorites: return "Favorites";
    case Screen::Recent: return "Recently watched";
    case Screen::Playlists: return "Playlists";
    case Screen::Settings: return "Settings";
    case Screen::Player: return "Now playing";
  }
  return "";
}
