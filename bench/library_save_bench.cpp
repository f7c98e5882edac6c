// The library's save as the GUI thread does it after a store operation (a star given and taken back),
// with a film whose provider named it with 10 MiB starred and in the history, against the same library
// without that film. The film comes in as a user gets it: through an M3U import, and through a library
// file an older version wrote with the whole name, read back by this one. Each save writes the whole
// library, protected and synced, so a name of megabytes would be written again on every later star.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_timing.hpp"
#include "provider/m3u_import.hpp"
#include "store/data_folder.hpp"
#include "store/store.hpp"

namespace {

constexpr int kRounds = 41;
constexpr size_t kOrdinaryFavourites = 40;  // besides the full history of 60 entries

// A private data folder and key for the run.
struct Home {
  std::filesystem::path root;
  Home() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kaldora-save-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("KALDORA_DATA_DIR", (root / "data").c_str(), 1);
  }
  ~Home() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
};

Item ordinary_movie(size_t i) {
  Item item;
  item.kind = Kind::Movie;
  item.key = "movie:" + std::to_string(i);
  item.stream_id = i;
  item.name = "Movie " + std::to_string(i) + " (2019)";
  item.group = "Drama";
  item.url = "http://tv.example:8080/movie/anna/secret/" + std::to_string(i) + ".mkv";
  item.logo = "http://tv.example:8080/posters/" + std::to_string(i) + ".jpg";
  item.year = "2019";
  item.rating = "7.5";
  return item;
}

std::string huge_name() {
  std::string name;
  while (name.size() < (10u << 20)) name += "The Director's Extended Cut ";
  return name;
}

// The film as the import makes it from a playlist that names it with 10 MiB.
Item imported_huge_film() {
  const Catalog catalog =
      parse_m3u("#EXTM3U\n#EXTINF:-1 group-title=\"Films\"," + huge_name() + "\nhttp://tv.example/films/huge.mkv\n");
  if (catalog.movies.items.size() != 1) std::abort();
  return catalog.movies.items.front();
}

// The film with the whole name, as an older version kept it.
Item whole_huge_film() {
  Item item = imported_huge_film();
  item.name = huge_name();
  return item;
}

// A library of one playlist with ordinary favourites and a full history; `film`, when given, starred and
// watched last.
Store library_with(const Item* film) {
  Store store;
  Playlist playlist;
  playlist.id = 1;
  playlist.name = "Bench";
  playlist.source = XtreamSource{"http://tv.example:8080", "anna", "secret"};
  store.playlists.push_back(playlist);
  store.active = 1;
  store.next_id = 1;
  for (size_t i = 0; i < kOrdinaryFavourites; ++i) store.toggle_favorite(1, ordinary_movie(i));
  for (size_t i = 0; i < kRecentLimit; ++i) store.push_recent(1, ordinary_movie(100 + i), "");
  if (film) {
    store.toggle_favorite(1, *film);
    store.push_recent(1, *film, "");
  }
  return store;
}

// The library an older version wrote with `film`'s whole name, as this version reads it back.
Store reread_from_older_version(const Item& film) {
  if (!save_library(library_with(&film)).ok()) std::abort();
  return Store::load();
}

// Seconds of one save after a star given to another film, then of one after it is taken back.
std::vector<double> star_saves(Store& store) {
  const Item other = ordinary_movie(999);
  std::vector<double> seconds;
  for (int i = 0; i < 2; ++i) {
    store.toggle_favorite(1, other);
    const auto start = std::chrono::steady_clock::now();
    if (!save_library(store).ok()) std::abort();
    seconds.push_back(seconds_since(start));
  }
  return seconds;
}

double file_megabytes() { return std::filesystem::file_size(library_path()) / 1e6; }

}  // namespace

int main() {
  Home home;
  const Item imported = imported_huge_film();
  Store ordinary = library_with(nullptr);
  Store with_import = library_with(&imported);
  const Item whole = whole_huge_film();
  Store with_older_file = reread_from_older_version(whole);
  struct Variant {
    const char* label;
    Store* store;
    std::vector<double> seconds;
    double megabytes = 0;
  };
  std::vector<Variant> variants = {{"ordinary library", &ordinary, {}, 0},
                                   {"10 MiB name, imported", &with_import, {}, 0},
                                   {"10 MiB name, older file read back", &with_older_file, {}, 0}};
  for (int round = 0; round < kRounds; ++round) {
    for (Variant& variant : variants) {  // interleaved, so that the disk's moods fall on all alike
      for (double s : star_saves(*variant.store)) variant.seconds.push_back(s);
      variant.megabytes = file_megabytes();
    }
  }
  const double base = median(variants[0].seconds);
  double worst = 0;
  for (const Variant& variant : variants) {
    const double ratio = median(variant.seconds) / base;
    std::printf("%-36s save after a star: median %.2f ms (%zu saves), library.json %.3f MB, ratio %.2f\n",
                variant.label, median(variant.seconds) * 1e3, variant.seconds.size(), variant.megabytes, ratio);
    if (variant.store != &ordinary) worst = std::max(worst, ratio);
  }
  std::printf("ratio save_with_huge_stored_name_vs_ordinary = %.2f (goal <= 2)\n", worst);
  // What a start of this version pays once for a library an older version wrote with the whole name.
  for (const Item* film : {static_cast<const Item*>(nullptr), &whole}) {
    if (!save_library(library_with(film)).ok()) std::abort();
    std::vector<double> loads;
    for (int i = 0; i < 5; ++i) {
      const auto start = std::chrono::steady_clock::now();
      const Store loaded = Store::load();
      loads.push_back(seconds_since(start));
    }
    std::printf("load of a library.json of %.3f MB: median %.1f ms\n", file_megabytes(), median(loads) * 1e3);
  }
  return 0;
}
