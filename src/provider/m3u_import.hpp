#pragma once
// Import of M3U playlists into a catalogue, and recognition of playlist links that are really logins
// to an Xtream-style provider server. No I/O, no state between calls, no failures.
#include <optional>
#include <string>
#include <string_view>

#include "store/model.hpp"

// The catalogue of an M3U playlist (valid UTF-8). A text without usable entries gives empty sections.
// Names and groups are cut as text/entry_text.hpp says; an entry whose address is longer than any real
// one is left out, and a logo address that long is dropped.
Catalog parse_m3u(std::string_view text);
// The same for a text the caller no longer needs: the memory of the lines already imported goes back to
// the system as the import goes on, so that a large playlist is not held as text and as catalogue at
// once. The text is emptied.
Catalog parse_m3u_consuming(std::string& text);

// Server (as written, before the login script), user name and password of a provider login link such
// as "http://host:8080/get.php?username=u&password=p&type=m3u_plus"; nothing for any other text.
std::optional<XtreamSource> parse_xtream_link(std::string_view link);
