/*
 * Languages match exactly when equals_ascii_nocase holds for both.
 */
#include "app/player/language_match.hpp"

#include "text/ascii_case.hpp"

bool same_language(std::string_view preferred, std::string_view track_language) {
  return equals_ascii_nocase(preferred, track_language);
}
