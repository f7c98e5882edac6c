#pragma once
// The pieces of the provider's details and TV-guide answers (the requests themselves are members of
// XtreamClient): episode grouping by season, the stable sorts, the upcoming guide entries and the
// base64 guide texts.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/json_value.hpp"
#include "provider/detail_records.hpp"

class XtreamClient;

using SeasonMap = std::map<uint32_t, std::vector<Episode>>;
using Seasons = std::vector<std::pair<uint32_t, std::vector<Episode>>>;

// Adds each entry with an id to the list of its season: its own "season" when it holds a number, else
// `default_season`. An entry whose id or address is longer than any real one is left out, and the
// texts are cut as text/entry_text.hpp says.
void parse_episodes(const XtreamClient& client, uint32_t default_season, const std::vector<const JsonValue*>& entries,
                    SeasonMap& seasons);

// The "episodes" member of a series answer (an array of lists or an object keyed by season) grouped.
SeasonMap group_episodes(const XtreamClient& client, const JsonValue& episodes);

Seasons seasons_from_map(SeasonMap seasons);
void sort_seasons(Seasons& seasons);           // ascending season number, stable
void sort_episodes(std::vector<Episode>& list);  // ascending episode number, stable
void sort_guide_entries(std::vector<GuideEntry>& entries);  // ascending start, stable

// A season key of the "episodes" object: an optional "+" and decimal digits fitting 32 bits; else 0.
uint32_t season_key_number(std::string_view key);

// The listings that have not ended at `now` (Unix seconds), in listing order; listings without both
// timestamps are left out.
std::vector<GuideEntry> upcoming_guide_entries(const std::vector<const JsonValue*>& listings, int64_t now);

// Guide texts arrive base64-encoded from most providers: strict standard base64 of valid UTF-8 is
// decoded, anything else kept as it came; trimmed either way.
std::string decode_guide_text(std::string_view text);

// The details of an answer, each text cut as text/entry_text.hpp says (a provider may send megabytes
// in a genre or a plot); a cover address longer than any real one is left empty.
MovieInfo movie_info_from_answer(const JsonValue& answer);
SeriesInfo series_info_from_answer(const XtreamClient& client, const JsonValue& answer);
