// Writing and reading one large playlist's cache file (protection and search keys included), against
// a bare simdjson parse of the same plain JSON text. The load and the bare parse each keep their parser
// from one run to the next, as a loader does.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

#include "bench_timing.hpp"
#include "store/catalog_cache.hpp"
#include "store/catalog_reader.hpp"
#include "store/data_folder.hpp"

namespace {

constexpr uint64_t kPlaylist = 1;

// A private data folder and key folder for the run, removed afterwards; nothing of the user's is used.
class PrivateFolders {
 public:
  PrivateFolders() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kaldora-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    setenv("KALDORA_DATA_DIR", (root_ / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  }
  ~PrivateFolders() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

 private:
  std::filesystem::path root_;
};
const char* const kWords[] = {"Night", "City", "Lost", "River", "Storm", "Last", "Golden", "Shadow", "Empire",
                              "Winter", "Secret", "Return", "Kingdom", "Ocean", "Fire", "Silent", "Wild",
                              "Dark", "Star", "Legend", "\xC3\x89t\xC3\xA9", "M\xC3\xBCnchen", "\xCE\x9F\xCE\xA3",
                              "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE"};
const char* const kCountries[] = {"UK", "US", "DE", "FR", "ES", "IT", "NL", "PL", "TR", "AR"};

std::string words(std::mt19937& random, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i) text += ' ';
    text += kWords[random() % std::size(kWords)];
  }
  return text;
}

Item make_item(std::mt19937& random, Kind kind, uint64_t id) {
  static const std::string server = "http://line.provider-example.tv:8080";
  Item item;
  item.kind = kind;
  const char* country = kCountries[random() % std::size(kCountries)];
  if (kind == Kind::Live) {
    item.key = "live:" + std::to_string(id);
    item.name = std::string(country) + ": " + words(random, 2) + (random() % 3 ? " HD" : " FHD");
    item.group = std::string(country) + " | " + words(random, 1);
    item.url = server + "/live/customer4821/Xk29sLq0/" + std::to_string(id) + ".ts";
    item.logo = "http://logos.provider-example.tv/picons/" + std::to_string(id) + ".png";
    item.stream_id = id;
    item.number = static_cast<uint32_t>(id);
  } else {
    bool movie = kind == Kind::Movie;
    item.key = (movie ? "movie:" : "series:") + std::to_string(id);
    item.name = words(random, 1 + random() % 4) + " (" + std::to_string(1970 + random() % 55) + ")";
    item.group = std::string(movie ? "VOD " : "SERIES ") + country + " | " + words(random, 1);
    if (movie) item.url = server + "/movie/customer4821/Xk29sLq0/" + std::to_string(id) + ".mkv";
    item.logo = "https://image.tmdb-example.org/t/p/w600_and_h900_bestv2/" + std::to_string(random()) + ".jpg";
    if (movie) item.stream_id = id;
    else item.series_id = id;
    item.rating = std::to_string(random() % 10) + "." + std::to_string(random() % 10);
    item.year = std::to_string(1970 + random() % 55);
    item.plot = words(random, 20 + random() % 30) + ".";
  }
  return item;
}

Section make_section(std::mt19937& random, Kind kind, size_t count, uint64_t first_id) {
  std::vector<Item> items;
  items.reserve(count);
  for (size_t i = 0; i < count; ++i) items.push_back(make_item(random, kind, first_id + i));
  return Section::build(std::move(items), {});
}

const Catalog& large_catalog() {
  static const Catalog catalog = [] {
    std::mt19937 random(20240601);
    Catalog made;
    made.live = make_section(random, Kind::Live, 25000, 1);
    made.movies = make_section(random, Kind::Movie, 60000, 100000);
    made.series = make_section(random, Kind::Series, 15000, 200000);
    made.fetched_at = 1717200000;
    return made;
  }();
  return catalog;
}

constexpr double kItems = 100000;
std::map<std::string, std::vector<double>> run_seconds;  // every timed run; the summary takes medians

void BM_save_catalog_cache(benchmark::State& state) {
  PrivateFolders folders;
  const Catalog& catalog = large_catalog();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    save_catalog_cache(kPlaylist, catalog);
    run_seconds["save"].push_back(seconds_since(start));
  }
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(cache_path(kPlaylist))) / 1e6;
  state.counters["items/s"] = benchmark::Counter(kItems * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

void BM_load_catalog_cache(benchmark::State& state) {
  PrivateFolders folders;
  save_catalog_cache(kPlaylist, large_catalog());
  CatalogReader reader;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto catalog = load_catalog_cache(kPlaylist, reader);
    run_seconds["load"].push_back(seconds_since(start));
    if (!catalog) state.SkipWithError("the cache did not load");
    benchmark::DoNotOptimize(catalog);
  }
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(cache_path(kPlaylist))) / 1e6;
  state.counters["items/s"] = benchmark::Counter(kItems * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

void BM_bare_simdjson_parse(benchmark::State& state) {
  simdjson::padded_string text(large_catalog().to_json());
  simdjson::dom::parser parser;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    simdjson::dom::element root;
    auto error = parser.parse(text).get(root);
    run_seconds["bare"].push_back(seconds_since(start));
    if (error) state.SkipWithError("the text did not parse");
    benchmark::DoNotOptimize(root);
  }
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["items/s"] = benchmark::Counter(kItems * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

BENCHMARK(BM_save_catalog_cache)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_load_catalog_cache)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_bare_simdjson_parse)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double save = median(run_seconds["save"]), load = median(run_seconds["load"]), bare = median(run_seconds["bare"]);
  std::printf("medians of each benchmark's runs\n");
  std::printf("catalogue: %.0f items (60,000 movies, 25,000 live, 15,000 series)\n", kItems);
  std::printf("save_catalog_cache: %.1f ms (%.0f items/s)\n", save * 1e3, save > 0 ? kItems / save : 0.0);
  std::printf("load_catalog_cache: %.1f ms (%.0f items/s)\n", load * 1e3, load > 0 ? kItems / load : 0.0);
  std::printf("bare simdjson parse (parser reused): %.1f ms (%.0f items/s)\n", bare * 1e3,
              bare > 0 ? kItems / bare : 0.0);
  std::printf("ratio cache_load_vs_bare_parse = %.2f (goal <= 3)\n", bare > 0 ? load / bare : 0.0);
  return 0;
}
