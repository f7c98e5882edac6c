#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "provider/xtream_client.hpp"
#include "support/fake_provider.hpp"
#include "support/recording_progress.hpp"

namespace {

using namespace std::chrono_literals;

class Sync : public ::testing::Test {
 protected:
  fake::Provider provider;
  RecordingProgress progress;
  XtreamClient client(int hops = 0) const { return XtreamClient(provider.hop_url(hops), "user", "pass"); }
};

TEST_F(Sync, LoadsTheWholeCatalogue) {
  provider.set_catalogue(fake::Catalogue{.live = 7, .movies = 5, .series = 4, .categories = 3});
  Result<SyncResult> result = client().sync(progress);
  ASSERT_TRUE(result) << result.error();
  const Catalog& catalog = result.value().catalog;
  ASSERT_EQ(catalog.live.items.size(), 7u);
  ASSERT_EQ(catalog.movies.items.size(), 5u);
  ASSERT_EQ(catalog.series.items.size(), 4u);
  EXPECT_EQ(catalog.live.groups, (std::vector<std::string>{"Live group 1", "Live group 2", "Live group 3"}));
  EXPECT_EQ(catalog.live.counts, (std::vector<uint64_t>{3, 2, 2}));
  const Item& first = catalog.live.items[0];
  EXPECT_EQ(first.key, "live:1000");
  EXPECT_EQ(first.name, "Channel 0");
  EXPECT_EQ(first.search_key, "channel 0");
  EXPECT_EQ(first.number, 1u);
  EXPECT_EQ(first.url, provider.base_url() + "/live/user/pass/1000.ts");
  EXPECT_EQ(catalog.movies.items[0].url, provider.base_url() + "/movie/user/pass/200000.mkv");
  EXPECT_EQ(catalog.movies.items[2].url, provider.base_url() + "/movie/user/pass/200002.mp4");
  EXPECT_EQ(catalog.series.items[0].year, "2019");
  EXPECT_GT(catalog.fetched_at, 1700000000);
  EXPECT_EQ(result.value().account.status, "Active");
  EXPECT_EQ(progress.step(1).message, "7 channels");
  EXPECT_EQ(progress.step(2).message, "5 movies");
  EXPECT_EQ(progress.step(3).message, "4 series");
  EXPECT_EQ(progress.step(1).downloaded, provider.body_of("get_live_streams").size());
  EXPECT_EQ(progress.step(1).total, provider.body_of("get_live_streams").size());
  EXPECT_EQ(progress.step(0).downloaded, 0u);  // the account check counts in no step
}

TEST_F(Sync, OddlyShapedListsGiveTheSameItems) {
  struct Case {
    const char* name;
    fake::Shape shape;
  };
  for (Case c : {Case{"numbers as strings", {.numbers_as_strings = true}},
                 {"duplicate keys", {.duplicate_keys = true}},
                 {"lists as objects", {.lists_as_objects = true}}}) {
    provider.set_catalogue(fake::Catalogue{.live = 12, .movies = 3, .series = 3, .categories = 2, .shape = c.shape});
    Result<SyncResult> result = client().sync(progress);
    ASSERT_TRUE(result) << c.name << ": " << result.error();
    const Section& live = result.value().catalog.live;
    ASSERT_EQ(live.items.size(), 12u) << c.name;
    std::vector<std::string> names;
    for (const Item& item : live.items) names.push_back(item.name);
    if (c.shape.lists_as_objects) {
      EXPECT_EQ(names.front(), "Channel 0") << c.name;
      EXPECT_EQ(names[2], "Channel 10") << c.name;  // keys in byte order: "0", "1", "10", "11", "2"...
      EXPECT_EQ(live.items[2].number, 11u);          // "num" given
    } else {
      EXPECT_EQ(names[5], "Channel 5") << c.name;
      EXPECT_EQ(live.items[5].number, 6u);
    }
    EXPECT_EQ(live.groups.size(), 2u) << c.name;
  }
}

TEST_F(Sync, NumbersForTextsAndNullsForOptionalFields) {
  provider.set_catalogue(fake::Catalogue{.live = 3, .movies = 2, .series = 1, .shape = {.strings_as_numbers = true}});
  Result<SyncResult> numbers = client().sync(progress);
  ASSERT_TRUE(numbers) << numbers.error();
  EXPECT_EQ(numbers.value().catalog.live.items[1].name, "1");
  EXPECT_EQ(numbers.value().catalog.live.items[1].group, "Live group 2");  // category id 2 as a number
  EXPECT_EQ(numbers.value().catalog.movies.items[0].rating, "5.5");
  EXPECT_EQ(numbers.value().catalog.movies.items[0].year, "1990");

  provider.set_catalogue(fake::Catalogue{.live = 3, .movies = 2, .series = 1, .shape = {.nulls = true}});
  Result<SyncResult> nulls = client().sync(progress);
  ASSERT_TRUE(nulls) << nulls.error();
  const Item& channel = nulls.value().catalog.live.items[2];
  EXPECT_EQ(channel.number, 3u);
  EXPECT_EQ(channel.logo, "");
  EXPECT_EQ(channel.group, "Uncategorized");
  EXPECT_EQ(nulls.value().catalog.movies.items[0].url, provider.base_url() + "/movie/user/pass/200000.mp4");
  EXPECT_EQ(nulls.value().catalog.live.groups, (std::vector<std::string>{"Uncategorized"}));
}

TEST_F(Sync, MissingOrFailingCategories) {
  provider.set_catalogue(fake::Catalogue{.live = 4, .movies = 2, .series = 2, .categories = 0});
  Result<SyncResult> missing = client().sync(progress);
  ASSERT_TRUE(missing) << missing.error();
  for (const Item& item : missing.value().catalog.live.items) EXPECT_EQ(item.group, "Uncategorized");

  provider.set_catalogue(fake::Catalogue{.live = 4, .movies = 2, .series = 2, .categories = 2});
  provider.set_fault("get_vod_categories", fake::Fault{.status = 500});
  provider.set_fault("get_series_categories", fake::Fault{.html = true});
  Result<SyncResult> failing = client().sync(progress);
  ASSERT_TRUE(failing) << failing.error();
  EXPECT_EQ(failing.value().catalog.live.groups.size(), 2u);
  EXPECT_EQ(failing.value().catalog.movies.groups, (std::vector<std::string>{"Uncategorized"}));
  EXPECT_EQ(failing.value().catalog.series.groups, (std::vector<std::string>{"Uncategorized"}));
}

TEST_F(Sync, AFailedMovieOrSeriesListEmptiesOnlyThatSection) {
  provider.set_catalogue(fake::Catalogue{.live = 3, .movies = 3, .series = 1500});
  provider.set_fault("get_vod_streams", fake::Fault{.status = 503});
  Result<SyncResult> result = client().sync(progress);
  ASSERT_TRUE(result) << result.error();
  EXPECT_TRUE(result.value().catalog.movies.items.empty());
  EXPECT_EQ(progress.step(2).state, StepState::Failed);
  EXPECT_EQ(progress.step(2).message, "Not available");
  EXPECT_EQ(progress.step(3).message, "1,500 series");
  EXPECT_EQ(result.value().catalog.live.items.size(), 3u);
}

// Lists that each fit the load's memory alone but not together all load: a list cut short while the
// others held the memory is fetched once more, alone, when they are done, and its step counts its bytes
// once.
TEST_F(Sync, ListsThatFitTheLoadsMemoryOnlyOneByOneAllLoad) {
  provider.set_catalogue(fake::Catalogue{.live = 12000, .movies = 12000, .series = 2, .categories = 3});
  const uint64_t live_bytes = provider.body_of("get_live_streams").size();
  const uint64_t movie_bytes = provider.body_of("get_vod_streams").size();
  // Sent in slow pieces, so that both bodies are on their way at once.
  const fake::Fault slow{.slow_piece = 256u << 10, .slow_pause = 2ms};
  provider.set_fault("get_live_streams", slow);
  provider.set_fault("get_vod_streams", slow);
  XtreamClient loader = client();
  const uint64_t budget = std::max(live_bytes, movie_bytes) * 3 / 2 + 2 * kJsonEntryReadingMemory;
  loader.answer_budget = std::make_shared<MemoryBudget>(budget);

  Result<SyncResult> result = loader.sync(progress);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result.value().catalog.live.items.size(), 12000u);
  EXPECT_EQ(result.value().catalog.movies.items.size(), 12000u);
  EXPECT_EQ(progress.step(1).message, "12,000 channels");
  EXPECT_EQ(progress.step(2).message, "12,000 movies");
  EXPECT_EQ(progress.step(1).downloaded, live_bytes);
  EXPECT_EQ(progress.step(2).downloaded, movie_bytes);
  // Usually one list is cut and fetched again; when both ask for more in the same instant, both are cut
  // before either lets go, and each is fetched again alone. Never a third time.
  const std::vector<std::string> requested = provider.requested_actions();
  const auto live_requests = std::count(requested.begin(), requested.end(), "get_live_streams");
  const auto movie_requests = std::count(requested.begin(), requested.end(), "get_vod_streams");
  EXPECT_GE(live_requests + movie_requests, 3) << "a list is fetched again";
  EXPECT_LE(live_requests, 2);
  EXPECT_LE(movie_requests, 2);
  EXPECT_EQ(loader.answer_budget->left(), budget);
}

// Part of a load's memory taken as a neighbouring answer would take it, until `release`; thread-safe, so
// that the provider's server may release it.
class BudgetHolder {
 public:
  BudgetHolder(std::shared_ptr<MemoryBudget> budget, uint64_t bytes) : share_(std::move(budget)) {
    EXPECT_TRUE(share_.resize(bytes));
  }
  void release() {
    std::lock_guard lock(mutex_);
    share_ = BudgetShare();
  }

 private:
  std::mutex mutex_;
  BudgetShare share_;
};

// `list` (a JSON array of objects) whose first entry carries a long text beside its fields: its reading
// needs about that much memory.
std::string with_long_first_entry(const std::string& list, size_t text_bytes) {
  return "[{\"description\":\"" + std::string(text_bytes, 'x') + "\"," + list.substr(2);
}

// Serves `body` for `action` and releases `holder` when the action is asked for the second time.
void release_on_second_request(fake::Provider& provider, const std::string& action, std::string body,
                               std::shared_ptr<BudgetHolder> holder) {
  auto requests = std::make_shared<std::atomic<int>>(0);
  auto shared_body = std::make_shared<const std::string>(std::move(body));
  provider.set_action_handler(action, [=](const httplib::Request&, httplib::Response& response) {
    if (++*requests == 2) holder->release();
    response.set_content(*shared_body, "application/json");
  });
}

// What a list's reading needs beyond its text, more than a neighbour leaves: a long entry, or the member
// table of a list sent as an object.
constexpr size_t kLongEntry = 1u << 20;
const fake::Catalogue kSmall{.live = 3, .movies = 3, .series = 3, .categories = 2};

struct RefusedList {
  const char* name;
  std::string action;
  std::string body;
};

std::vector<RefusedList> lists_whose_reading_needs_more() {
  const fake::Shape as_object{.lists_as_objects = true};
  return {
      {"a live list with a long entry", "get_live_streams", with_long_first_entry(fake::render_live(kSmall), kLongEntry)},
      {"a series list sent as an object", "get_series",
       fake::render_series(fake::Catalogue{.series = 10000, .categories = 2, .shape = as_object})},
      {"a movie category list with a long entry", "get_vod_categories",
       with_long_first_entry(fake::render_categories("Movies", 2, 100, {}), kLongEntry)},
  };
}

// A list whose body arrives whole while a neighbour holds most of the load's memory, but whose reading
// then needs more than is left, is read again alone once the others are done: the load holds every
// section whole (never a section left empty or all "Uncategorized" for memory).
TEST_F(Sync, AListRefusedMemoryWhileItIsReadIsFetchedAgainAlone) {
  for (const RefusedList& list : lists_whose_reading_needs_more()) {
    fake::Provider server;
    server.set_catalogue(kSmall);
    server.set_action_body(list.action, list.body);
    XtreamClient loader(server.base_url(), "user", "pass");
    // Room for every body at once (and for the parser's padding and ordinary entries), not for the reading.
    uint64_t bodies = 0;
    for (const char* action : {"", "get_live_categories", "get_vod_categories", "get_series_categories",
                               "get_live_streams", "get_vod_streams", "get_series"}) {
      bodies += action[0] ? server.body_of(action).size() : 1024;
    }
    const uint64_t room = bodies + 3 * (kJsonPadding + kJsonEntryReadingMemory) + (64u << 10);
    const uint64_t neighbour = 64u << 20;
    loader.answer_budget = std::make_shared<MemoryBudget>(neighbour + room);
    auto holder = std::make_shared<BudgetHolder>(loader.answer_budget, neighbour);
    release_on_second_request(server, list.action, list.body, holder);
    RecordingProgress steps;

    Result<SyncResult> result = loader.sync(steps);
    EXPECT_TRUE(result) << list.name << ": " << result.error();
    if (!result) continue;
    const Catalog& catalog = result.value().catalog;
    EXPECT_EQ(catalog.live.items.size(), 3u) << list.name;
    EXPECT_EQ(catalog.movies.items.size(), 3u) << list.name;
    EXPECT_EQ(catalog.series.items.size(), list.action == "get_series" ? 10000u : 3u) << list.name;
    for (const Section* section : {&catalog.live, &catalog.movies, &catalog.series}) {
      EXPECT_EQ(section->groups.size(), 2u) << list.name << ": no section all \"Uncategorized\"";
    }
    const std::vector<std::string> requested = server.requested_actions();
    EXPECT_EQ(std::count(requested.begin(), requested.end(), list.action), 2) << list.name;
    holder->release();
    EXPECT_EQ(loader.answer_budget->left(), neighbour + room) << list.name;
  }
}

// A list the load's memory cannot hold, even alone once the others are done, fails the load with a text
// that names its section: never a success with that section left empty.
TEST_F(Sync, AListTooLargeForTheLoadsMemoryFailsTheLoadNamingItsSection) {
  struct Case {
    const char* name;
    std::string action;
    std::string body;
    uint64_t budget;  // 0: the whole body and a little more
    bool held_throughout = false;
    const char* error;
  };
  const std::string series_object =
      fake::render_series(fake::Catalogue{.series = 10000, .categories = 2, .shape = {.lists_as_objects = true}});
  const std::vector<Case> cases = {
      {"a movie list longer than the load's memory", "get_vod_streams",
       fake::render_movies(fake::Catalogue{.movies = 6000, .categories = 2}), 1u << 20, false,
       "The movie list is too large to load."},
      {"a series category list longer than the load's memory", "get_series_categories",
       fake::render_categories("Series", 20000, 200, {}), 1u << 20, false, "The series list is too large to load."},
      {"a series list whose member table passes the load's memory", "get_series", series_object,
       series_object.size() + (256u << 10), false, "The series list is too large to load."},
      {"a live list whose long entry finds no room even alone", "get_live_streams",
       with_long_first_entry(fake::render_live(kSmall), kLongEntry), 64u << 20, true,
       "The channel list is too large to load."},
  };
  for (const Case& c : cases) {
    fake::Provider server;
    server.set_catalogue(kSmall);
    server.set_action_body(c.action, c.body);
    XtreamClient loader(server.base_url(), "user", "pass");
    loader.answer_budget = std::make_shared<MemoryBudget>(c.budget);
    // A holder that never lets go leaves the list no more room alone than beside its neighbours.
    std::optional<BudgetHolder> holder;
    if (c.held_throughout) holder.emplace(loader.answer_budget, c.budget - c.body.size() - (512u << 10));
    RecordingProgress steps;

    Result<SyncResult> result = loader.sync(steps);
    EXPECT_FALSE(result) << c.name;
    EXPECT_EQ(result ? "" : result.error(), c.error) << c.name;
    if (holder) holder->release();
    EXPECT_EQ(loader.answer_budget->left(), c.budget) << c.name;
  }
}

// The load's memory holds a list as long as itself: the parser's padding and its room for ordinary
// entries come on top, so that a list just under it is not refused.
TEST_F(Sync, AListAsLongAsTheLoadsMemoryLoads) {
  provider.set_catalogue(fake::Catalogue{.live = 4000, .movies = 0, .series = 0, .categories = 2});
  const uint64_t live_bytes = provider.body_of("get_live_streams").size();
  XtreamClient loader = client();
  loader.answer_budget = std::make_shared<MemoryBudget>(live_bytes + 1000);
  Result<SyncResult> result = loader.sync(progress);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result.value().catalog.live.items.size(), 4000u);
  EXPECT_EQ(progress.step(1).downloaded, live_bytes);
}

TEST_F(Sync, AFailedLiveListFailsTheLoadAfterTheOtherSections) {
  provider.set_fault("get_live_streams", fake::Fault{.status = 404});
  Result<SyncResult> result = client().sync(progress);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Nothing was found at that address (HTTP 404). Check the address with your provider.");
  EXPECT_EQ(progress.step(1).message, "Not available");
  EXPECT_EQ(progress.step(2).state, StepState::Done);
  EXPECT_EQ(progress.step(3).state, StepState::Done);
}

TEST_F(Sync, AFailedAccountCheckRequestsNothingElse) {
  provider.set_account(fake::Account::expired());
  Result<SyncResult> result = client().sync(progress);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Your subscription is not active (status: Expired). Contact your provider.");
  EXPECT_EQ(provider.requested_actions(), std::vector<std::string>{""});
  for (size_t step = 1; step <= 3; ++step) EXPECT_EQ(progress.step(step).state, StepState::Waiting);
}

TEST_F(Sync, RedirectedAndGzippedAnswers) {
  provider.set_catalogue(fake::Catalogue{.live = 5, .movies = 2, .series = 2});
  provider.set_fault("get_live_streams", fake::Fault{.gzip = true});
  Result<SyncResult> result = client(8).sync(progress);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result.value().catalog.live.items.size(), 5u);
  EXPECT_EQ(progress.step(1).total, 0u);  // a gzip body announces no size
  EXPECT_GT(progress.step(1).downloaded, 0u);
  Result<SyncResult> too_far = client(9).sync(progress);
  ASSERT_FALSE(too_far);
  EXPECT_EQ(too_far.error().rfind("Couldn't reach the server.", 0), 0u) << too_far.error();
}

TEST_F(Sync, BrokenLiveBodies) {
  provider.set_catalogue(fake::Catalogue{.live = 300});
  XtreamClient quick = client();
  quick.read_timeout = 300ms;
  for (fake::Fault fault : {fake::Fault{.cut_after = 500}, fake::Fault{.stall_after = 500}}) {
    provider.set_fault("get_live_streams", fault);
    Result<SyncResult> result = quick.sync(progress);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().rfind("The download was interrupted (", 0), 0u) << result.error();
  }
  provider.set_fault("get_live_streams", fake::Fault{.slow_piece = 4096, .slow_pause = 20ms});
  quick.read_timeout = 2s;
  Result<SyncResult> slow = quick.sync(progress);
  ASSERT_TRUE(slow) << slow.error();
  EXPECT_EQ(slow.value().catalog.live.items.size(), 300u);
}

// A progress whose movie-step counting throws, as a failing callback might.
class ThrowingProgress : public RecordingProgress {
 public:
  void add_bytes(size_t step, uint64_t bytes) override {
    if (step == kMoviesStep) throw std::runtime_error("counting failed");
    RecordingProgress::add_bytes(step, bytes);
  }
};

TEST_F(Sync, AnExceptionInASectionThreadEmptiesThatSection) {
  provider.set_catalogue(fake::Catalogue{.live = 3, .movies = 3, .series = 3});
  ThrowingProgress throwing;
  Result<SyncResult> result = client().sync(throwing);
  ASSERT_TRUE(result) << result.error();
  EXPECT_TRUE(result.value().catalog.movies.items.empty());
  EXPECT_EQ(throwing.step(2).state, StepState::Running);  // keeps its last state
  EXPECT_EQ(result.value().catalog.series.items.size(), 3u);
}

TEST_F(Sync, CredentialsWithSpecialCharacters) {
  provider.set_credentials("us er", "p&ss%?#");
  provider.set_catalogue(fake::Catalogue{.live = 1, .movies = 0, .series = 0});
  XtreamClient odd(provider.base_url(), " us er ", "p&ss%?#");
  Result<SyncResult> result = odd.sync(progress);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result.value().catalog.live.items[0].url, provider.base_url() + "/live/us er/p&ss%25%3F%23/1000.ts");
}

}  // namespace
