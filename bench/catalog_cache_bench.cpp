// Writing and reading one large playlist's cache file (protection and search keys included), against
// a bare simdjson parse of the same plain JSON text. The load and the bare parse each keep their parser
// from one run to the next, as a loader does. Then the memory a catalogue holds when it is read from its
// cache file against the same catalogue imported from its M3U file. Last, the program's close while a
// catalogue of millions of channels is being written to its cache.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <thread>
#include <random>
#include <vector>

#include "app/app.hpp"
#include "bench_timing.hpp"
#include "jobs/load_registry.hpp"
#include "store/catalog_cache.hpp"
#include "store/catalog_reader.hpp"
#include "store/data_folder.hpp"
#include "jobs/playlist_loader.hpp"
#include "support/m3u_sample.hpp"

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
    if (!write_catalog_cache(kPlaylist, catalog)) state.SkipWithError("the cache was not written");
    run_seconds["save"].push_back(seconds_since(start));
  }
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(cache_path(kPlaylist))) / 1e6;
  state.counters["items/s"] = benchmark::Counter(kItems * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

void BM_load_catalog_cache(benchmark::State& state) {
  PrivateFolders folders;
  if (!write_catalog_cache(kPlaylist, large_catalog())) state.SkipWithError("the cache was not written");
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

double resident_megabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmRSS:")) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return 0;
}

// The resident memory a catalogue made by `make` adds to a process, made on a thread of its own as a
// loader makes it, once what the making let go of has been handed back (malloc_trim). Measured in a
// child process, so that neither measure starts from a heap the other has left; negative on failure.
double catalogue_megabytes(const std::function<std::optional<Catalog>()>& make) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    malloc_trim(0);
    const double before = resident_megabytes();
    std::optional<Catalog> kept;
    std::thread([&] { kept = make(); }).join();
    malloc_trim(0);
    const double added = kept ? resident_megabytes() - before : -1;
    [[maybe_unused]] const auto written = write(fds[1], &added, sizeof added);
    _exit(0);
  }
  close(fds[1]);
  double added = -1;
  if (child < 0 || read(fds[0], &added, sizeof added) != sizeof added) added = -1;
  close(fds[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return added;
}

// The resident megabytes of the catalogue of an `entries`-entry M3U file, imported and read from the
// cache file that import writes.
std::pair<double, double> imported_and_cached_megabytes(size_t entries) {
  PrivateFolders folders;
  const std::filesystem::path file = data_dir().parent_path() / "playlist.m3u";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << make_m3u_sample(entries);
  {
    auto imported = import_playlist_file(file.string());
    if (!imported.ok()) return {-1, -1};
    if (!write_catalog_cache(kPlaylist, imported.value())) return {-1, -1};
  }
  malloc_trim(0);
  const double imported = catalogue_megabytes([&]() -> std::optional<Catalog> {
    auto catalog = import_playlist_file(file.string());
    if (!catalog.ok()) return std::nullopt;
    return std::move(catalog.value());
  });
  const double cached = catalogue_megabytes([] { return load_catalog_cache(kPlaylist); });
  return {imported, cached};
}

// The names in the cache folder of the temporary files a write makes.
size_t cache_temporaries() {
  size_t count = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(cache_folder(), error), end; !error && entry != end;
       entry.increment(error))
    count += entry->path().filename().string().find(".tmp-") != std::string::npos;
  return count;
}

struct CloseFigures {
  double full_write = -1;  // the whole write, left alone
  double close = -1;       // the program's close (its finish wait, then the stop) from the write's start
  double stop = -1;        // from the stop alone to the write's end
  double freeing = -1;     // freeing the catalogue installed on screen, which the program leaves to its end
  bool ended = false;      // every write ended within the close's waits
  bool old_cache_kept = false;
  size_t temporaries = 0;
};

struct TimedClose {
  double seconds = -1;
  bool ended = false;  // the write ended within the close's waits
};

// A loader's cache write of `catalog` as the loader makes it, known to `loads`, on a thread of its own;
// `close` runs on this thread once the write's temporary file is there, and is timed.
TimedClose close_during_write(const Catalog& catalog, const std::function<bool(LoadRegistry&)>& close) {
  LoadRegistry loads;
  const uint64_t seq = loads.begin_load(kPlaylist);
  std::thread writer([&] {
    std::optional<LoadRegistry::Writing> writing = loads.begin_write(kPlaylist, seq);
    // Stopped on purpose: the close under test ends the write, which then fails with "Stopped".
    (void)write_catalog_cache(kPlaylist, catalog, [&writing] { return writing->wanted(); });
  });
  while (cache_temporaries() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  TimedClose timed;
  const auto start = std::chrono::steady_clock::now();
  timed.ended = close(loads);
  timed.seconds = seconds_since(start);
  writer.join();
  return timed;
}

// The close of the program (App::on_exit's wait) during the cache write of `channels` live channels,
// with an earlier cache file in place; and the time a stop alone takes to end the write.
CloseFigures close_during_cache_write(size_t channels) {
  PrivateFolders folders;
  CloseFigures figures;
  const Catalog catalog = [&] {
    std::mt19937 random(20240602);
    Catalog made;
    made.live = make_section(random, Kind::Live, channels, 1);
    made.fetched_at = 1717200000;
    return made;
  }();
  {
    const auto start = std::chrono::steady_clock::now();
    if (!write_catalog_cache(kPlaylist, catalog)) return figures;
    figures.full_write = seconds_since(start);
  }
  std::mt19937 random(7);
  Catalog earlier;
  earlier.live = make_section(random, Kind::Live, 3, 1);
  if (!write_catalog_cache(kPlaylist, earlier)) return figures;
  const TimedClose at_close = close_during_write(catalog, [](LoadRegistry& loads) {
    return loads.close(kCacheWriteFinishWait, kCacheWriteStopWait);
  });
  const TimedClose at_stop = close_during_write(catalog, [](LoadRegistry& loads) {
    return loads.close(std::chrono::milliseconds(0), kCacheWriteStopWait);
  });
  figures.close = at_close.seconds;
  figures.stop = at_stop.seconds;
  {
    CatalogueState shown;
    shown.install(std::make_shared<const Catalog>(catalog));
    const auto start = std::chrono::steady_clock::now();
    shown = CatalogueState{};
    figures.freeing = seconds_since(start);
  }
  figures.ended = at_close.ended && at_stop.ended;
  const auto cached = load_catalog_cache(kPlaylist);
  figures.old_cache_kept = cached && cached->live.items.size() == 3;
  figures.temporaries = cache_temporaries();
  return figures;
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
  for (size_t entries : {size_t{100000}, size_t{1000000}}) {
    const auto [imported, cached] = imported_and_cached_megabytes(entries);
    std::printf("catalogue of a %zu-entry M3U file, resident: imported %.1f MB, read from its cache %.1f MB\n",
                entries, imported, cached);
    std::printf("ratio cached_catalog_vs_imported%s = %.3f (goal <= 1.02)\n", entries > 100000 ? "_million" : "",
                imported > 0 ? cached / imported : 0.0);
  }
  constexpr size_t kCloseChannels = 4'000'000;
  const CloseFigures close = close_during_cache_write(kCloseChannels);
  std::printf("close during the cache write of %zu live channels (the whole write takes %.2f s):\n", kCloseChannels,
              close.full_write);
  std::printf("  close: %.2f s (waits %.1f s for the write, then stops it); the stop alone ends the write in %.0f ms\n",
              close.close, kCacheWriteFinishWait.count() / 1e3, close.stop * 1e3);
  std::printf("  freeing the catalogue on screen would add %.2f s (the program leaves it to the process's end)\n",
              close.freeing);
  std::printf("  every write ended: %s; earlier cache file kept and valid: %s; temporary files left: %zu\n",
              close.ended ? "yes" : "no", close.old_cache_kept ? "yes" : "no", close.temporaries);
  std::printf("seconds close_during_cache_write_4m_channels = %.2f (goal <= 2)\n", close.close);
  return 0;
}
