#pragma once
// Text from outside (a provider's answer, a playlist, a file an older version wrote) as the catalogue,
// the library and the details take it in. No real name, title, group or description is longer than a
// few hundred characters; one of megabytes would be stored in the library on every save, passed to a
// player as an argument and laid out by every screen that shows it. Addresses and identifiers are never
// cut, since a cut one names something else: an entry whose address is longer than any real one is left
// out where it enters instead.
#include <cstddef>
#include <string>
#include <string_view>

// Names, titles, groups and short facts (a genre, a duration, a cast list), in bytes.
inline constexpr size_t kLongestEntryText = 4096;
// Plots and descriptions.
inline constexpr size_t kLongestEntryDescription = 16384;
// Stream and picture addresses and the ids inside them; below what one argument of a program may hold.
inline constexpr size_t kLongestEntryAddress = 65536;

// `text` when it has at most kLongestEntryText bytes; otherwise cut there at a character boundary with
// "…" (`cut_text`). The same text always gives the same result, and a result is cut no further.
std::string entry_text(std::string_view text);
// The same with kLongestEntryDescription.
std::string entry_description(std::string_view text);
// Whether an address or id is short enough to be kept.
bool fits_entry_address(std::string_view address);
