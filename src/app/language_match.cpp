/*
 * Compares a preferred language with a track's language tag. They are equal only when both have
 * the same length and match letter for letter, with ASCII letters compared without regard to case.
 */
#include "app/language_match.hpp"

namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool same_language(std::string_view preferred, std::string_view track_language) {
  if (preferred.size() != track_language.size()) return false;
  for (size_t i = 0; i < preferred.size(); ++i) {
    if (ascii_lower(preferred[i]) != ascii_lower(track_language[i])) return false;
  }
  return true;
}
