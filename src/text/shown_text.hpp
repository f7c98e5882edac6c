#pragma once
// Text from outside (a provider's answer, a playlist, a file, a phone) as the screens and messages
// quote it: a provider may send megabytes where a name or a word is expected, which no screen can hold
// and which would be measured on every frame. What is stored and searched keeps more: the bounds of
// text/entry_text.hpp.
#include <cstddef>
#include <string>
#include <string_view>

// `text` when it has at most `longest` bytes; otherwise its first `longest` bytes, cut back to a
// character boundary, followed by "…".
std::string cut_text(std::string_view text, size_t longest);

// A name as the screens and messages show it (a channel, a film, a playlist).
inline constexpr size_t kLongestShownName = 512;
std::string shown_name(std::string_view name);

// A provider's word quoted inside a sentence (an account status, a reason): a few hundred characters
// at most, so that the sentence around it stays readable.
inline constexpr size_t kLongestQuotedText = 300;
std::string quoted_text(std::string_view text);
