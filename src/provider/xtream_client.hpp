#pragma once
// The client of a provider's Xtream-style player_api.php interface: addresses, the account check and
// the catalogue download. Read-only once made, so the threads of one load share it without a lock.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/http.hpp"
#include "net/json_value.hpp"
#include "platform/result.hpp"
#include "provider/detail_records.hpp"
#include "provider/progress_sink.hpp"
#include "store/model.hpp"

// A server address as typed, made usable: trimmed, "http://" added when no scheme is given, a trailing
// "/player_api.php" and then "/get.php" removed, and no "/" at the end.
std::string normalize_server_url(std::string_view typed);

// Step indices of a provider load's progress.
inline constexpr size_t kAccountStep = 0;
inline constexpr size_t kLiveStep = 1;
inline constexpr size_t kMoviesStep = 2;
inline constexpr size_t kSeriesStep = 3;

// Items of one section and the category names in the provider's order.
struct SectionItems {
  std::vector<Item> items;
  std::vector<std::string> names;
};

// How a section's lists were fetched: whether the load's memory refused one of them (its body, or what
// its reading needed), and how many of its stream list's bytes the section's step has counted (a second
// fetch counts only the bytes beyond them).
struct ListFetch {
  // `CrowdedOut`: the load's other answers held what it lacked, and the section is fetched once more,
  // alone, when they are done; `TooLarge`: it cannot be held even alone.
  std::optional<MemoryShortfall> shortfall;
  uint64_t counted = 0;
};

// A section's categories: the non-empty names in order (a name given twice kept twice) and the name of
// each id (a repeated id keeping its later name).
struct CategoryTable {
  std::vector<std::string> names;
  std::map<std::string, std::string, std::less<>> by_id;
};

struct SyncResult {
  Catalog catalog;
  Account account;
};

class XtreamClient {
 public:
  XtreamClient(std::string_view server, std::string_view username, std::string_view password);

  const std::string& base() const { return base_; }
  const std::string& username() const { return username_; }
  const std::string& password() const { return password_; }

  // The read time-out of every request (120 s); tests shorten it.
  std::chrono::milliseconds read_timeout = kApiReadTimeout;
  // What the answers fetched through this client may hold in memory at once, whatever runs side by side:
  // the three sections of a load share it (`kAnswerMemoryBudget`; tests lower it). Copies share it too.
  std::shared_ptr<MemoryBudget> answer_budget = std::make_shared<MemoryBudget>(kAnswerMemoryBudget);

  // base + "/player_api.php?username=…&password=…" (both percent-encoded), "&action=" + action when
  // given, then `extra` as it is.
  std::string api_url(std::string_view action, std::string_view extra) const;
  // base/kind/username/password/id.extension
  std::string stream_url(std::string_view kind, std::string_view id, std::string_view extension) const;

  // The first stage of every load: the login and the account's status, reported in step 0.
  Result<Account> check_account(ProgressSink& progress) const;

  // The whole catalogue and the account: the account check, then live channels on this thread while
  // movies and series load on two threads of their own.
  Result<SyncResult> sync(ProgressSink& progress) const;

  // A section: its categories, then its stream list. A list the load's memory refused fails the section
  // with a text that names it ("The movie list is too large to load."), `fetch` saying whether it may
  // load alone; any other failure of the live list is the HTTP layer's text, while a movie or series list
  // that fails so gives an empty section (its step shows "Not available").
  Result<SectionItems> load_live(ProgressSink& progress, ListFetch* fetch = nullptr) const;
  Result<SectionItems> load_movies(ProgressSink& progress, ListFetch* fetch = nullptr) const;
  Result<SectionItems> load_series(ProgressSink& progress, ListFetch* fetch = nullptr) const;
  // Never fails: an empty table instead; a list the load's memory refused is noted in `fetch`.
  CategoryTable categories(std::string_view action, ListFetch* fetch = nullptr) const;

  // Details and the short TV guide (provider/xtream_details.cpp).
  Result<MovieInfo> movie_info(uint64_t stream_id) const;
  Result<SeriesInfo> series_info(uint64_t series_id) const;
  Result<std::vector<GuideEntry>> short_epg(uint64_t stream_id) const;

 private:
  // GET the stream list of `action`, reporting its bytes into step `step`; the checked answer.
  Result<JsonDocument> streams(ProgressSink& progress, size_t step, std::string_view action, ListFetch& fetch) const;
  // What tells the three sections apart: their step, their two actions, how an entry becomes an item.
  struct SectionLists;
  Result<SectionItems> load_section(const SectionLists& lists, ProgressSink& progress, ListFetch& fetch) const;

  std::string base_;
  std::string username_;
  std::string password_;
};

// The three sections' results. The live one may be any error text; the movie and series ones only the
// text of a list too large for the load's memory: a section left empty for memory would end the load as
// a success without it, saying nothing.
struct FetchedSections {
  Result<SectionItems> live;
  Result<SectionItems> movies;
  Result<SectionItems> series;
};
FetchedSections fetch_sections(const XtreamClient& client, ProgressSink& progress);

// Item building, one entry at a time; entries without a usable id, or whose address is longer than any
// real one, give nothing. Texts are cut as text/entry_text.hpp says (a provider may send megabytes).
std::optional<Item> parse_live_item(size_t position, const JsonValue& entry, const CategoryTable& categories,
                                    const XtreamClient& client);
std::optional<Item> parse_movie_item(const JsonValue& entry, const CategoryTable& categories,
                                     const XtreamClient& client);
std::optional<Item> parse_series_item(const JsonValue& entry, const CategoryTable& categories,
                                      const XtreamClient& client);
std::string category_name(const JsonValue& entry, const CategoryTable& categories);
std::string item_year(const JsonValue& entry);

// Marks a step done with "{count} {noun}", the count with thousands separators.
void report_section_count(ProgressSink& progress, size_t step, uint64_t count, std::string_view noun);

// The " · until 7 Mar 2026" suffix of an expiry time (UTC); empty beyond the calendar's range.
std::string expiry_suffix(int64_t unix_seconds);
