#pragma once
// The seasons and episodes of a series inside its details window: a row of season chips and the chosen
// season's episodes; a click on an episode asks to play it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "provider/detail_records.hpp"
#include "store/model.hpp"

class App;

// An episode to play with its second line ("Season 2 · Pilot").
struct EpisodeChoice {
  Item item;
  std::string subtitle;
};

// The episode's title, or "Episode {n}" when it has none.
std::string episode_title(const Episode& episode);

// "{series} · S02E05": the season and episode numbers with at least two digits.
std::string episode_name(const std::string& series_name, const Episode& episode);

// The playable item of an episode of `series`. Its key is "episode:{id}"; an episode without an id is
// keyed by its stream address, so that two such episodes never share one history entry.
Item episode_item(const Item& series, const Episode& episode);

// "Season {n} · {title}".
std::string episode_subtitle(const Episode& episode);

// "Season {n}  ·  {count}", or "Specials  ·  {count}" for season 0.
std::string season_chip_label(uint32_t season, size_t episodes);

// The season shown: `chosen` when the series has it, else its first season (none without seasons).
std::optional<uint32_t> shown_season(const SeriesInfo& info, uint32_t chosen);

// Draws the seasons and episodes of `series` (nothing without a series id) from `app.catalogue.series_info`;
// keeps the chosen season in `app.catalogue.selected_season`. Returns the episode clicked in this frame.
std::optional<EpisodeChoice> series_details(App& app, const Item& series);
