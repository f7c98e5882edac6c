/*
 * Builds the detail records for a movie, a series and a channel's short TV guide from the
 * provider's answers, and makes those three requests. Each request goes through `get_answer`,
 * which fetches JSON using the client's address, read time-out and shared answer budget; a failed
 * fetch is returned as its error text. A series answer is grouped into a per-season map, turned
 * into a list, and stably sorted by season and then by episode number. Guide listings that have
 * already ended are dropped, their texts are decoded from strict base64 when the result is valid
 * UTF-8, and the rest are sorted by start. A missing member reads as one shared null value, so its
 * fields come out empty instead of failing.
 */
#include "provider/xtream_details.hpp"

#include <algorithm>
#include <ctime>
#include <optional>

#include "provider/xtream_client.hpp"
#include "text/entry_text.hpp"
#include "text/white_space.hpp"

namespace {

// A function-local static lives for the whole program, so `member_or_null` can return a reference
// in both of its cases.
const JsonValue& null_value() {
  static const JsonValue value;
  return value;
}

// A member whatever its type; a null value (every field read from it empty) when absent.
const JsonValue& member_or_null(const JsonValue& value, std::string_view key) {
  const JsonValue* found = value.find(key);
  return found ? *found : null_value();
}

// `fallback` is a second key to try, not a default text: a movie's plot comes from "plot", or from
// "description" when "plot" gives nothing.
std::string text_or(const JsonValue& value, std::string_view key, std::string_view fallback) {
  std::string text = json_text(value, key);
  return text.empty() ? json_text(value, fallback) : text;
}

// The texts of the details are bounded as the catalogue's are (text/entry_text.hpp): the window lays
// them out and an episode's title becomes the second line of a saved entry.
std::string fact(const JsonValue& value, std::string_view key) { return entry_text(json_text(value, key)); }

// A picture address longer than any real one is no picture.
std::string picture_address(std::string text) { return fits_entry_address(text) ? text : std::string(); }

// Keeps only the low 32 bits: 4294967297 becomes 1, and -1 becomes 4294967295.
std::optional<uint32_t> low_32_bits(std::optional<int64_t> number) {
  if (!number) return std::nullopt;
  return static_cast<uint32_t>(static_cast<uint64_t>(*number));
}

// Gives -1 for every byte outside the standard alphabet, '=' included, so a pad anywhere the
// decoder does not expect one fails the decode.
int base64_digit(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Standard alphabet, padding required, no other character, unused bits of the last digit zero.
std::optional<std::string> decode_base64_strict(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t at = 0; at < text.size(); at += 4) {
    const bool last = at + 4 == text.size();
    size_t pads = 0;
    // Only the last group may be padded: "x=" at its end means one pad, "==" means two. A '=' in
    // an earlier group reaches `base64_digit` and fails.
    if (last) pads = text[at + 3] != '=' ? 0 : (text[at + 2] == '=' ? 2 : 1);
    int digits[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < 4 - pads; ++i) {
      digits[i] = base64_digit(static_cast<unsigned char>(text[at + i]));
      if (digits[i] < 0) return std::nullopt;
    }
    // Packs the four 6-bit digits into 24 bits. Digits 0,0,0,1 give group 1 and the bytes 0, 0, 1;
    // padded positions stay zero.
    const uint32_t group = (uint32_t(digits[0]) << 18) | (uint32_t(digits[1]) << 12) | (uint32_t(digits[2]) << 6) |
                           uint32_t(digits[3]);
    // With two pads only the top byte is emitted, so the bits below it must be zero. This rejects
    // encodings that are not in their canonical form.
    if (pads == 2 && (group & 0xFFFF) != 0) return std::nullopt;
    if (pads == 1 && (group & 0xFF) != 0) return std::nullopt;
    out.push_back(static_cast<char>(group >> 16));
    if (pads < 2) out.push_back(static_cast<char>(group >> 8));
    if (pads < 1) out.push_back(static_cast<char>(group));
  }
  return out;
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t code = 0;
    if (byte < 0x80) {
      ++i;
      continue;
    } else if ((byte & 0xE0) == 0xC0) {
      length = 2;
      code = byte & 0x1F;
    } else if ((byte & 0xF0) == 0xE0) {
      length = 3;
      code = byte & 0x0F;
    } else if ((byte & 0xF8) == 0xF0) {
      length = 4;
      code = byte & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // The smallest code point each length may encode, indexed by length (entries 0 and 1 are
    // unused). C0 80 decodes to 0 in two bytes, below 0x80, so it is rejected as overlong.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

}  // namespace

void parse_episodes(const XtreamClient& client, uint32_t default_season, const std::vector<const JsonValue*>& entries,
                    SeasonMap& seasons) {
  for (const JsonValue* entry : entries) {
    Episode episode;
    episode.id = json_text(*entry, "id");
    // An id longer than any real one would make an address no player takes.
    if (episode.id.empty() || !fits_entry_address(episode.id)) continue;
    // The entry's own "season" wins over the list's default; a number outside 32 bits wraps
    // through `low_32_bits`.
    episode.season = low_32_bits(json_int(*entry, "season")).value_or(default_season);
    std::string extension = json_text(*entry, "container_extension");
    if (extension.empty()) extension = "mp4";
    const JsonValue& info = member_or_null(*entry, "info");
    episode.url = client.stream_url("series", episode.id, extension);
    // Checked again on the full address, because the base, kind, username and password add to the
    // id's length.
    if (!fits_entry_address(episode.url)) continue;
    episode.episode_num = low_32_bits(json_int(*entry, "episode_num")).value_or(0);
    episode.title = fact(*entry, "title");
    episode.plot = entry_description(json_text(info, "plot"));
    episode.duration = fact(info, "duration");
    // Read before the move, since `episode` is moved into its season's list.
    const uint32_t season = episode.season;
    seasons[season].push_back(std::move(episode));
  }
}

uint32_t season_key_number(std::string_view key) {
  if (key.starts_with('+')) key.remove_prefix(1);
  // A lone "+" ends up here and gives 0.
  if (key.empty()) return 0;
  uint64_t number = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + static_cast<uint64_t>(c - '0');
    // Checked after every digit, so `number` never exceeds 10 × UINT32_MAX + 9 and cannot wrap:
    // "4294967296" gives 0.
    if (number > UINT32_MAX) return 0;
  }
  return static_cast<uint32_t>(number);
}

SeasonMap group_episodes(const XtreamClient& client, const JsonValue& episodes) {
  SeasonMap seasons;
  if (const auto* lists = episodes.as_array()) {
    for (size_t i = 0; i < lists->size(); ++i) {
      // Array position i becomes season i + 1, used only for entries without their own season.
      parse_episodes(client, static_cast<uint32_t>(i + 1), json_list((*lists)[i]), seasons);
    }
  } else if (const auto* members = episodes.as_object()) {
    for (const JsonValue::Member& member : *members) {  // kept in ascending key order
      // A key that is not a number falls into season 0. The SeasonMap orders seasons by number,
      // whatever the key order.
      parse_episodes(client, season_key_number(member.key), json_list(member.value), seasons);
    }
  }
  return seasons;
}

Seasons seasons_from_map(SeasonMap seasons) {
  Seasons list;
  list.reserve(seasons.size());
  for (auto& [number, episodes] : seasons) list.emplace_back(number, std::move(episodes));
  return list;
}

void sort_seasons(Seasons& seasons) {
  std::stable_sort(seasons.begin(), seasons.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

void sort_episodes(std::vector<Episode>& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const Episode& a, const Episode& b) { return a.episode_num < b.episode_num; });
}

void sort_guide_entries(std::vector<GuideEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const GuideEntry& a, const GuideEntry& b) { return a.start < b.start; });
}

// A listing that has started but not yet ended is kept; one whose stop equals `now` is dropped.
// The caller sorts the result.
std::vector<GuideEntry> upcoming_guide_entries(const std::vector<const JsonValue*>& listings, int64_t now) {
  std::vector<GuideEntry> entries;
  for (const JsonValue* listing : listings) {
    const auto start = json_int(*listing, "start_timestamp");
    const auto stop = json_int(*listing, "stop_timestamp");
    if (!start || !stop || now >= *stop) continue;
    entries.push_back(GuideEntry{entry_text(decode_guide_text(json_text(*listing, "title"))),
                                 entry_description(decode_guide_text(json_text(*listing, "description"))), *start,
                                 *stop});
  }
  return entries;
}

std::string decode_guide_text(std::string_view text) {
  auto decoded = decode_base64_strict(text);
  // Anything that is not strict base64, or that decodes to invalid UTF-8, is returned as it came,
  // only trimmed.
  if (decoded && is_valid_utf8(*decoded)) return std::string(trim_white_space(*decoded));
  return std::string(trim_white_space(text));
}

MovieInfo movie_info_from_answer(const JsonValue& answer) {
  const JsonValue& info = member_or_null(answer, "info");
  MovieInfo movie;
  movie.plot = entry_description(text_or(info, "plot", "description"));
  movie.genre = fact(info, "genre");
  movie.duration = fact(info, "duration");
  movie.director = fact(info, "director");
  movie.cast = entry_text(text_or(info, "cast", "actors"));
  movie.release_date = entry_text(text_or(info, "releasedate", "release_date"));
  movie.rating = fact(info, "rating");
  movie.cover = picture_address(text_or(info, "cover_big", "movie_image"));
  return movie;
}

SeriesInfo series_info_from_answer(const XtreamClient& client, const JsonValue& answer) {
  SeriesInfo series;
  // When "episodes" is absent, the null value is neither an array nor an object, so the series
  // ends up with no seasons.
  Seasons seasons = seasons_from_map(group_episodes(client, member_or_null(answer, "episodes")));
  sort_seasons(seasons);
  for (auto& [number, episodes] : seasons) sort_episodes(episodes);
  series.seasons = std::move(seasons);
  const JsonValue& info = member_or_null(answer, "info");
  series.plot = entry_description(json_text(info, "plot"));
  series.genre = fact(info, "genre");
  series.cast = fact(info, "cast");
  // Series details use the key "releaseDate", unlike the two keys the movie reader tries.
  series.release_date = fact(info, "releaseDate");
  series.rating = fact(info, "rating");
  series.cover = picture_address(json_text(info, "cover"));
  return series;
}

namespace {

// Detail requests report no byte counts; this counter discards them.
const ByteCountFn kIgnoreBytes = [](uint64_t) {};

Result<JsonValue> get_answer(const XtreamClient& client, std::string_view action, const std::string& extra) {
  // The shared answer budget counts this answer against the same memory as a load running at the
  // same time.
  return http_get_json(client.api_url(action, extra), kIgnoreBytes, kIgnoreBytes, client.read_timeout, Reach::Anywhere,
                       client.answer_budget);
}

}  // namespace

Result<MovieInfo> XtreamClient::movie_info(uint64_t stream_id) const {
  auto answer = get_answer(*this, "get_vod_info", "&vod_id=" + std::to_string(stream_id));
  if (!answer) return error_text(answer.error());
  return movie_info_from_answer(answer.value());
}

Result<SeriesInfo> XtreamClient::series_info(uint64_t series_id) const {
  auto answer = get_answer(*this, "get_series_info", "&series_id=" + std::to_string(series_id));
  if (!answer) return error_text(answer.error());
  return series_info_from_answer(*this, answer.value());
}

Result<std::vector<GuideEntry>> XtreamClient::short_epg(uint64_t stream_id) const {
  // "&limit=8" asks the provider for at most eight listings.
  auto answer = get_answer(*this, "get_short_epg", "&stream_id=" + std::to_string(stream_id) + "&limit=8");
  if (!answer) return error_text(answer.error());
  // The current time is read after the answer arrives, so listings that ended during the request
  // are dropped too.
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  std::vector<GuideEntry> entries = upcoming_guide_entries(json_list(member_or_null(answer.value(), "epg_listings")), now);
  sort_guide_entries(entries);
  return entries;
}
