#pragma once
// Text from outside (answers, playlists, player messages) made into valid UTF-8.
#include <string>
#include <string_view>

// `bytes` as UTF-8 text, each invalid sequence (its maximal valid prefix) replaced with U+FFFD.
std::string utf8_lossy(std::string_view bytes);
