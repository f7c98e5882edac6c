#pragma once
// What the top bar's search finds on Home: matching channels as rows, matching movies and series as
// strips of posters, each kind under a header with its count and a "See all" link to its catalogue view.
#include <cstddef>
#include <string>

#include "store/model.hpp"

class App;

inline constexpr size_t kSearchChannelRows = 6;
inline constexpr size_t kSearchPosterCards = 20;

// "Movies  ·  1,204": the kind's name and the number of all its matches.
std::string search_section_title(Kind kind, size_t count);

// The results for `app.navigation.search` in the catalogue held for this frame, or the empty state.
void search_results(App& app, const Catalog& shown);
