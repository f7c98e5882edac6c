#pragma once
// The details window of a movie or series: poster, title, meta line, plot, credits and the buttons to
// play it, keep it as a favourite and copy its address; for a series also its seasons and episodes.
// The window reads the provider's details as they arrive and reports what the user asked for.
#include <optional>
#include <string>
#include <string_view>

#include "provider/detail_records.hpp"
#include "store/model.hpp"
#include "ui/dialogs/series.hpp"

class App;

inline constexpr const char* kDetailsModalId = "##details_modal";

// The separator of the meta and credits lines.
inline constexpr std::string_view kDetailsSeparator = "   \xC2\xB7   ";

// The window's width on a screen `screen_width` wide: screen width − 120 within 520 … 860.
float details_width(float screen_width);

// The first four characters of a release date as its year; empty when it has fewer. Characters are
// code points, so a non-ASCII date is never cut inside one.
std::string year_of_release(std::string_view release_date);

// The texts the window shows, from the item and the provider's details when they have arrived.
struct DetailsTexts {
  std::string description;
  std::string meta;
  std::string credits;
  std::string poster;  // replaces the item's picture; empty for none
};
DetailsTexts details_meta_text(const Item& item, const MovieInfo* movie, const SeriesInfo* series);

struct DetailsModalAnswer {
  bool should_close = false;     // the backdrop or Escape
  bool body_close = false;       // the window's own close button
  bool play = false;             // "▶   Play"
  bool toggle_favorite = false;  // the favourite button
  bool copy_link = false;        // "📋  Copy link"
  std::optional<EpisodeChoice> episode;  // an episode of the series was clicked
};

// The window for `item`, `width` wide, over a dimmed backdrop. Reads the details, favourites and
// pictures from `app` and writes only the chosen season; everything else is in the answer.
DetailsModalAnswer show_details_modal(App& app, const Item& item, float width);
