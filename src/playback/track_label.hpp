#pragma once
// The one-line text that names a track in the player's menus and toasts: an English language name from
// the track's code, its title when that adds something, and short technical details.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "playback/track.hpp"

// The English name of a two-letter (ISO 639-1) or three-letter (ISO 639-2, both forms) code of the 28
// languages the program names, compared without ASCII case; none for any other code.
std::optional<std::string_view> known_language_name(std::string_view code);

// The language a track's code stands for: the English name when known, the code exactly as given
// when not, none for an empty, blank or "und" (undetermined) code.
std::optional<std::string> language_name(std::string_view lang);

// `position` counts from 0 among the tracks of the track's own type ("Track 1" is the first).
std::string track_label(const Track& track, size_t position);
