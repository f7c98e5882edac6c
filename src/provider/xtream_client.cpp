/*
 * Talks to an Xtream-style player API. It builds request and stream addresses from a normalized
 * server address and trimmed credentials, and turns the JSON answers into catalogue items. sync
 * first checks the account on kAccountStep; a refusal ends it there. It then calls fetch_sections,
 * which loads movies and series on two threads while the calling thread loads live, all reporting
 * into the same ProgressSink. A list refused because the others held the memory is fetched again
 * alone. Each section is built from its category table and its stream list, and any failed section
 * fails the whole sync.
 */
#include "provider/xtream_client.hpp"

#include <algorithm>
#include <ctime>
#include <functional>
#include <exception>
#include <thread>

#include "store/item_bounds.hpp"
#include "text/count_text.hpp"
#include "text/entry_text.hpp"
#include "text/percent_encoding.hpp"
#include "text/ascii_case.hpp"
#include "text/shown_text.hpp"
#include "text/white_space.hpp"

namespace {

constexpr char kChecking[] = "Checking…";
constexpr char kNotAccepted[] = "Not accepted";
constexpr char kNotAvailable[] = "Not available";
constexpr char kUncategorized[] = "Uncategorized";
constexpr char kLoginFailed[] = "Login failed: the server didn't accept that username and password.";

// Drops byte counts. The account and category requests pass it, so their bytes never appear in any
// step's progress.
const ByteCountFn kNoCount = [](uint64_t) {};

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool is_active_word(std::string_view status) { return equals_ascii_nocase(status, "active"); }

// Credentials go into stream addresses as they are, except the few bytes that would end or change the
// path there.
std::string path_segment(std::string_view text) { return percent_encode_path_breakers(text); }

// The id of an entry as an unsigned number (a negative one wraps around), or nothing.
std::optional<uint64_t> entry_id(const JsonValue& entry, std::string_view key) {
  if (!entry.is_object()) return std::nullopt;
  std::optional<int64_t> id = json_int(entry, key);
  if (!id) return std::nullopt;
  return static_cast<uint64_t>(*id);
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian), valid far beyond any expiry date.
void civil_from_days(int64_t days, int64_t& year, unsigned& month, unsigned& day) {
  // Moves the epoch to 1 March of year 0, so that a leap day falls at the end of its year. It then
  // splits the day count into 400-year eras of 146097 days, flooring for negative counts. Trace
  // for day 0: days 719468 gives era 4, doe 135080, yoe 369, doy 306 and mp 10. That makes day 1
  // and month 1, and the year is 369 + 1600 + 1 = 1970.
  days += 719468;
  int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  auto doe = static_cast<unsigned>(days - era * 146097);
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  // Years are counted from March, so January and February belong to the following civil year.
  year = static_cast<int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

// The item as the catalogue keeps it (store/item_bounds.hpp); nothing when its address is longer than
// any real one.
std::optional<Item> kept_item(Item item) {
  if (!item_identity_fits(item)) return std::nullopt;
  bound_item_texts(item);
  return item;
}

// Runs a section thread body so that nothing escapes it: an abnormal end gives an empty section.
Result<SectionItems> run_section(const std::function<Result<SectionItems>()>& body) {
  // Any exception becomes an ok, empty section rather than an error, so sync carries on with that
  // section empty.
  try {
    return body();
  } catch (...) {
    return SectionItems{};
  }
}

}  // namespace

std::string normalize_server_url(std::string_view typed) {
  std::string url(trim_white_space(typed));
  if (url.find("://") == std::string::npos) url = "http://" + url;
  if (ends_with(url, "/player_api.php")) url.resize(url.size() - std::string_view("/player_api.php").size());
  if (ends_with(url, "/get.php")) url.resize(url.size() - std::string_view("/get.php").size());
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

XtreamClient::XtreamClient(std::string_view server, std::string_view username, std::string_view password)
    : base_(normalize_server_url(server)),
      username_(trim_white_space(username)),
      password_(trim_white_space(password)) {}

// Credentials are fully percent-encoded here, unlike the stream paths. action and extra are
// appended as they are, so extra has to bring its own leading '&'. An empty action gives the bare
// login request that check_account uses.
std::string XtreamClient::api_url(std::string_view action, std::string_view extra) const {
  std::string url = base_ + "/player_api.php?username=" + percent_encode(username_) +
                    "&password=" + percent_encode(password_);
  if (!action.empty()) {
    url += "&action=";
    url += action;
  }
  url += extra;
  return url;
}

std::string XtreamClient::stream_url(std::string_view kind, std::string_view id, std::string_view extension) const {
  std::string url = base_;
  url += '/';
  url += kind;
  url += '/';
  url += path_segment(username_);
  url += '/';
  url += path_segment(password_);
  url += '/';
  url += id;
  url += '.';
  url += extension;
  return url;
}

std::string expiry_suffix(int64_t unix_seconds) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Floors the division, so times before 1970 land on the right day. For example, -1 second gives
  // day -1, which is 31 December 1969.
  int64_t days = unix_seconds / 86400 - (unix_seconds % 86400 < 0 ? 1 : 0);
  int64_t year = 0;
  unsigned month = 1, day = 1;
  civil_from_days(days, year, month, day);
  // A year past this bound gives no suffix at all.
  if (year > 262143) return {};
  return " · until " + std::to_string(day) + " " + kMonths[month - 1] + " " + std::to_string(year);
}

// Marks the account step Running, then asks for the bare login answer without any progress
// counting. A transport error, a missing or non-object user_info, or an auth other than 1 marks
// the step Failed with "Not accepted" and returns the error text. So does a status that is present
// but not "active" in any letter case. An empty status is shown as "Active". Only a positive
// exp_date is kept, and it adds the " · until …" suffix to the step's Done message.
Result<Account> XtreamClient::check_account(ProgressSink& progress) const {
  progress.update_step_str(kAccountStep, StepState::Running, kChecking);
  Result<JsonValue> answer = http_get_json(api_url("", ""), kNoCount, kNoCount, read_timeout, Reach::Anywhere, answer_budget);
  auto refuse = [&](std::string text) -> Result<Account> {
    progress.update_step_str(kAccountStep, StepState::Failed, kNotAccepted);
    return error_text(std::move(text));
  };
  if (!answer) return refuse(answer.error());
  const JsonValue* user_info = answer.value().find("user_info");
  // auth must exist and read as the integer 1. Comparing the optional with 1 also refuses an auth
  // that json_int cannot read.
  if (!user_info || !user_info->is_object() || !user_info->find("auth") || json_int(*user_info, "auth") != 1) {
    return refuse(kLoginFailed);
  }
  Account account;
  std::string status = json_text(*user_info, "status");
  if (status.empty()) {
    account.status = "Active";
  } else if (is_active_word(status)) {
    account.status = status;
  } else {
    return refuse("Your subscription is not active (status: " + quoted_text(status) + "). Contact your provider.");
  }
  std::optional<int64_t> expires = json_int(*user_info, "exp_date");
  if (expires && *expires > 0) account.expires = expires;
  account.max_connections = entry_text(json_text(*user_info, "max_connections"));
  account.active_connections = entry_text(json_text(*user_info, "active_cons"));
  std::string message = account.status + (account.expires ? expiry_suffix(*account.expires) : "");
  progress.update_step(kAccountStep, StepState::Done, std::move(message));
  return account;
}

// Reports no progress. On a failed request it copies any memory shortfall into fetch, when one is
// given, and returns an empty table. Entries with an empty name are skipped. A repeated id keeps
// the later name in by_id, while both names stay in names, in list order.
CategoryTable XtreamClient::categories(std::string_view action, ListFetch* fetch) const {
  CategoryTable table;
  JsonAnswer answer = http_get_json_document(api_url(action, ""), kNoCount, kNoCount, read_timeout, answer_budget);
  if (!answer.document) {
    if (fetch && answer.shortfall) fetch->shortfall = answer.shortfall;
    return table;
  }
  answer.document.value().for_each_list_entry([&](const JsonValue& entry) {
    std::string name = entry_text(json_text(entry, "category_name"));
    if (name.empty()) return;
    table.by_id[json_text(entry, "category_id")] = name;
    table.names.push_back(std::move(name));
  });
  return table;
}

// The step is set Running with an empty message, and any size the server announces becomes its
// total. Only bytes beyond fetch.counted are added, so a second fetch with the same ListFetch does
// not count the list twice. Example: the first attempt counted 600 bytes. On the retry, 400
// received adds nothing, and 700 received adds 100.
Result<JsonDocument> XtreamClient::streams(ProgressSink& progress, size_t step, std::string_view action,
                                           ListFetch& fetch) const {
  progress.update_step_str(step, StepState::Running, "");
  ByteCountFn on_total = [&progress, step](uint64_t bytes) { progress.set_total(step, bytes); };
  uint64_t received = 0;
  ByteCountFn on_progress = [&progress, step, &received, &fetch](uint64_t bytes) {
    received += bytes;
    if (received <= fetch.counted) return;
    progress.add_bytes(step, received - fetch.counted);
    fetch.counted = received;
  };
  JsonAnswer answer =
      http_get_json_document(api_url(action, ""), on_total, on_progress, read_timeout, answer_budget);
  // The failure's shortfall, which may be empty, is recorded, and the step shows "Not available".
  if (!answer.document) {
    fetch.shortfall = answer.shortfall;
    progress.update_step_str(step, StepState::Failed, kNotAvailable);
  }
  return std::move(answer.document);
}

// One section's request names and rules, so that load_section can serve live, movies and series
// alike.
struct XtreamClient::SectionLists {
  size_t step;
  std::string_view categories;
  std::string_view streams;
  std::string_view noun;            // of the step's count
  const char* too_large;            // the load's failure when the section's lists cannot be held
  bool required;                    // a failed stream list fails the load, not just the section
  // The item of the entry at `position` in the list, if it gives one.
  std::optional<Item> (*item)(size_t position, const JsonValue& entry, const CategoryTable& table,
                              const XtreamClient& client);
};

namespace {

// These adapters give the three parsers one pointer type. Only live items use the list position.
std::optional<Item> live_item(size_t position, const JsonValue& entry, const CategoryTable& table,
                              const XtreamClient& client) {
  return parse_live_item(position, entry, table, client);
}
std::optional<Item> movie_item(size_t, const JsonValue& entry, const CategoryTable& table,
                               const XtreamClient& client) {
  return parse_movie_item(entry, table, client);
}
std::optional<Item> series_item(size_t, const JsonValue& entry, const CategoryTable& table,
                                const XtreamClient& client) {
  return parse_series_item(entry, table, client);
}

}  // namespace

// Clears the earlier shortfall but keeps fetch.counted, so a retry's bytes are not counted again.
// The categories come first, and a shortfall there fails with too_large before any stream list is
// requested. A failed stream list gives too_large after a shortfall, the request error for a
// required section, and otherwise an ok section with no items but with its category names.
Result<SectionItems> XtreamClient::load_section(const SectionLists& lists, ProgressSink& progress,
                                                ListFetch& fetch) const {
  fetch.shortfall.reset();
  CategoryTable table = categories(lists.categories, &fetch);
  if (fetch.shortfall) {
    // Its stream list waits until the section may be fetched again, alone.
    progress.update_step_str(lists.step, StepState::Failed, kNotAvailable);
    return error_text(lists.too_large);
  }
  Result<JsonDocument> list = streams(progress, lists.step, lists.streams, fetch);
  if (!list) {
    if (fetch.shortfall) return error_text(lists.too_large);
    if (lists.required) return error_text(list.error());
    return SectionItems{{}, std::move(table.names)};  // its step shows "Not available"
  }
  SectionItems section;
  section.items.reserve(list.value().list_size_hint());
  // Counts every entry, including skipped ones, so a live channel without a "num" is numbered by
  // its place in the whole list.
  size_t position = 0;
  list.value().for_each_list_entry([&](const JsonValue& entry) {
    if (std::optional<Item> item = lists.item(position, entry, table, *this)) {
      section.items.push_back(std::move(*item));
    }
    ++position;
  });
  // Replacing the document frees its text before the count is reported and the section is
  // returned.
  list = error_text("");  // the answer's text goes as soon as its items are built
  report_section_count(progress, lists.step, section.items.size(), lists.noun);
  section.names = std::move(table.names);
  return section;
}

Result<SectionItems> XtreamClient::load_live(ProgressSink& progress, ListFetch* fetch) const {
  static const SectionLists kLive{kLiveStep, "get_live_categories", "get_live_streams", "channels",
                                  "The channel list is too large to load.", true, live_item};
  // Without a caller's ListFetch, a local one receives the shortfall and counted state, and it is
  // lost when the call returns.
  ListFetch own_fetch;
  return load_section(kLive, progress, fetch ? *fetch : own_fetch);
}

Result<SectionItems> XtreamClient::load_movies(ProgressSink& progress, ListFetch* fetch) const {
  static const SectionLists kMovies{kMoviesStep, "get_vod_categories", "get_vod_streams", "movies",
                                    "The movie list is too large to load.", false, movie_item};
  ListFetch own_fetch;
  return load_section(kMovies, progress, fetch ? *fetch : own_fetch);
}

Result<SectionItems> XtreamClient::load_series(ProgressSink& progress, ListFetch* fetch) const {
  static const SectionLists kSeries{kSeriesStep, "get_series_categories", "get_series", "series",
                                    "The series list is too large to load.", false, series_item};
  ListFetch own_fetch;
  return load_section(kSeries, progress, fetch ? *fetch : own_fetch);
}

// Movies and series run on two jthreads while live runs on the calling thread, and all three
// report into the one progress. The block's end joins both threads, so all three results are set
// before the retries. If load_live throws, the threads are still joined and the exception passes
// on.
FetchedSections fetch_sections(const XtreamClient& client, ProgressSink& progress) {
  std::optional<Result<SectionItems>> live, movies, series;
  ListFetch live_fetch, movies_fetch, series_fetch;
  const auto load_movies = [&] {
    movies.emplace(run_section([&] { return client.load_movies(progress, &movies_fetch); }));
  };
  const auto load_series = [&] {
    series.emplace(run_section([&] { return client.load_series(progress, &series_fetch); }));
  };
  {
    // Joined when the block ends, also when the live download throws.
    std::jthread movies_thread(load_movies);
    std::jthread series_thread(load_series);
    live.emplace(client.load_live(progress, &live_fetch));
  }
  // A list the load's memory refused while the others held it (as its body arrived, or as it was read)
  // is fetched once more, alone, now that their texts are gone: a list that fits on its own is never
  // lost to its neighbours. Refused again, it cannot be held, and the load fails naming its section.
  // Once the load is bound to fail, nothing more is fetched.
  const auto crowded_out = [](const ListFetch& fetch) { return fetch.shortfall == MemoryShortfall::CrowdedOut; };
  const auto failed = [](const std::optional<Result<SectionItems>>& section) { return !section->ok(); };
  // The retries run in the order live, movies, series. Each one runs only when every earlier
  // section succeeded and its own list was crowded out. The retries of movies and series reuse the
  // same lambdas, now on the calling thread.
  if (crowded_out(live_fetch)) live.emplace(client.load_live(progress, &live_fetch));
  if (!failed(live) && crowded_out(movies_fetch)) load_movies();
  if (!failed(live) && !failed(movies) && crowded_out(series_fetch)) load_series();
  return FetchedSections{std::move(*live), std::move(*movies), std::move(*series)};
}

Result<SyncResult> XtreamClient::sync(ProgressSink& progress) const {
  Result<Account> account = check_account(progress);
  if (!account) return error_text(account.error());
  FetchedSections sections = fetch_sections(*this, progress);
  // A movie or series list too large for the load's memory fails the load like a failed live list: a
  // section left empty for memory would be a success that says nothing of it.
  for (const Result<SectionItems>* section : {&sections.live, &sections.movies, &sections.series}) {
    if (!*section) return error_text(section->error());
  }
  SyncResult result;
  SectionItems& live = sections.live.value();
  SectionItems& movies = sections.movies.value();
  SectionItems& series = sections.series.value();
  result.catalog.live = Section::build(std::move(live.items), live.names);
  result.catalog.movies = Section::build(std::move(movies.items), movies.names);
  result.catalog.series = Section::build(std::move(series.items), series.names);
  // Stamped with the current time in whole seconds.
  result.catalog.fetched_at = static_cast<int64_t>(std::time(nullptr));
  result.catalog.fill_search_keys();
  result.account = std::move(account).value();
  return result;
}

// The step becomes Done with the formatted count, a space and the noun.
void report_section_count(ProgressSink& progress, size_t step, uint64_t count, std::string_view noun) {
  std::string message = format_count(count);
  message += ' ';
  message += noun;
  progress.update_step(step, StepState::Done, std::move(message));
}

// An entry whose category_id is missing or not in the table is grouped under "Uncategorized".
std::string category_name(const JsonValue& entry, const CategoryTable& categories) {
  auto it = categories.by_id.find(json_text(entry, "category_id"));
  return it != categories.by_id.end() ? it->second : kUncategorized;
}

// Takes the first of the keys whose text starts with four ASCII digits, and returns those digits.
// "2019-05-01" gives "2019", while "May 2019" is passed over for the next key.
std::string item_year(const JsonValue& entry) {
  for (std::string_view key : {"year", "releaseDate", "release_date", "releasedate"}) {
    std::string text = json_text(entry, key);
    if (text.size() >= 4 && std::all_of(text.begin(), text.begin() + 4, [](char c) { return c >= '0' && c <= '9'; })) {
      return text.substr(0, 4);
    }
  }
  return {};
}

// Entries without a readable stream_id give nothing. The key, the address and stream_id all come
// from that id. A "num" goes through a 64-bit wrap and is then cut to 32 bits, so -1 becomes
// 4294967295. Without a "num", the number is the position plus one.
std::optional<Item> parse_live_item(size_t position, const JsonValue& entry, const CategoryTable& categories,
                                    const XtreamClient& client) {
  std::optional<uint64_t> id = entry_id(entry, "stream_id");
  if (!id) return std::nullopt;
  std::string id_text = std::to_string(*id);
  Item item;
  item.key = "live:" + id_text;
  item.kind = Kind::Live;
  item.name = json_text(entry, "name");
  item.logo = json_text(entry, "stream_icon");
  item.group = category_name(entry, categories);
  item.url = client.stream_url("live", id_text, "ts");
  item.stream_id = *id;
  std::optional<int64_t> number = json_int(entry, "num");
  item.number = number ? static_cast<uint32_t>(static_cast<uint64_t>(*number)) : static_cast<uint32_t>(position + 1);
  return kept_item(std::move(item));
}

// A missing container_extension gives an ".mp4" address.
std::optional<Item> parse_movie_item(const JsonValue& entry, const CategoryTable& categories,
                                     const XtreamClient& client) {
  std::optional<uint64_t> id = entry_id(entry, "stream_id");
  if (!id) return std::nullopt;
  std::string id_text = std::to_string(*id);
  std::string extension = json_text(entry, "container_extension");
  Item item;
  item.key = "movie:" + id_text;
  item.kind = Kind::Movie;
  item.name = json_text(entry, "name");
  item.logo = json_text(entry, "stream_icon");
  item.group = category_name(entry, categories);
  item.url = client.stream_url("movie", id_text, extension.empty() ? "mp4" : extension);
  item.stream_id = *id;
  item.rating = json_text(entry, "rating");
  item.year = item_year(entry);
  return kept_item(std::move(item));
}

// Series items get no address. They are keyed and identified by series_id, and their logo comes
// from "cover".
std::optional<Item> parse_series_item(const JsonValue& entry, const CategoryTable& categories,
                                      const XtreamClient& client) {
  (void)client;
  std::optional<uint64_t> id = entry_id(entry, "series_id");
  if (!id) return std::nullopt;
  Item item;
  item.key = "series:" + std::to_string(*id);
  item.kind = Kind::Series;
  item.name = json_text(entry, "name");
  item.logo = json_text(entry, "cover");
  item.group = category_name(entry, categories);
  item.series_id = *id;
  item.rating = json_text(entry, "rating");
  item.year = item_year(entry);
  item.plot = json_text(entry, "plot");
  return kept_item(std::move(item));
}
