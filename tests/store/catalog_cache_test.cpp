/*
 * Exercises the per-playlist catalogue cache on disk: writing, loading, deleting and clearing,
 * along with file and folder permissions, the stored byte form, plain or damaged files, concurrent
 * writers and a write stopped part way. Each test first builds a TempHome, so the cache files land
 * under home.data_dir() and start out absent. catalog_of makes predictable catalogues, file_bytes
 * reads a file's raw contents and mode_of reads its permission bits. Loaded catalogues are
 * compared with the written ones after fill_search_keys, because loading fills search keys that
 * the written catalogue lacks.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/protection.hpp"
#include "store/catalog_cache.hpp"
#include "store/data_folder.hpp"
#include "store/store.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string, because
// the stream iterator then ends at once.
std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Builds a live-only catalogue of count items whose key, name, url and stream id follow the index;
// odd indexes go in News and even ones in Sport, and Sport is passed to Section::build as a
// declared group. Each url carries path segments that SaveAndLoad checks never appear in the
// stored bytes.
Catalog catalog_of(size_t count, int64_t fetched_at) {
  std::vector<Item> items;
  for (size_t i = 0; i < count; ++i) {
    Item item;
    item.key = "live:" + std::to_string(i);
    item.name = "\xCE\x9F\xCE\xA3 Channel " + std::to_string(i);
    item.group = i % 2 ? "News" : "Sport";
    item.url = "http://provider.example:8080/live/secretuser/secretpass/" + std::to_string(i) + ".ts";
    item.stream_id = i;
    items.push_back(item);
  }
  Catalog catalog;
  catalog.live = Section::build(std::move(items), {"Sport"});
  catalog.fetched_at = fetched_at;
  return catalog;
}

// Returns only the permission bits (mask 0777); a failed stat is reported as a test failure and
// then leaves the zeroed mode, 0.
unsigned mode_of(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

}  // namespace

TEST(CatalogCache, SaveAndLoad) {
  TempHome home;
  // Nothing has been written for playlist 12 yet, so loading yields an empty result.
  EXPECT_FALSE(load_catalog_cache(12));
  Catalog catalog = catalog_of(3, 1700000123);
  ASSERT_TRUE(write_catalog_cache(12, catalog));
  std::filesystem::path path = home.data_dir() / "cache" / "playlist-12.json";
  ASSERT_TRUE(std::filesystem::exists(path));
  // The cache folder must hold exactly the one final file, so whatever was used while writing is
  // gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1) << "no temporary left";
  std::string bytes = file_bytes(path);
  // The stored bytes begin with the KVP1 marker and do not contain the url text, so the catalogue
  // is not kept as plain JSON.
  EXPECT_EQ(bytes.substr(0, 4), "KVP1");
  EXPECT_EQ(bytes.find("secretpass"), std::string::npos);
  // Only the owner may read the file (0600) or enter its folder (0700).
  EXPECT_EQ(mode_of(path), 0600u);
  EXPECT_EQ(mode_of(path.parent_path()), 0700u);

  auto loaded = load_catalog_cache(12);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->fetched_at, 1700000123);
  // Item 0's search key, filled during loading, is checked against its expected folded form of the
  // name.
  EXPECT_EQ(loaded->live.items[0].search_key, "\xCE\xBF\xCF\x82 channel 0");
  Catalog expected = catalog;
  expected.fill_search_keys();
  EXPECT_EQ(*loaded, expected);
}

TEST(CatalogCache, AnExistingCacheFolderIsMadePrivate) {
  TempHome home;
  // Also in a data folder named by KALDORA_DATA_DIR, which itself keeps its mode.
  std::filesystem::create_directories(cache_folder());
  // Both folders are opened to 0755 before the write; the write must narrow the cache folder only
  // and leave the data folder's mode alone.
  std::filesystem::permissions(home.data_dir(), std::filesystem::perms(0755));
  std::filesystem::permissions(cache_folder(), std::filesystem::perms(0755));
  ASSERT_TRUE(write_catalog_cache(3, catalog_of(1, 1700000000)).ok());
  EXPECT_EQ(mode_of(cache_folder()), 0700u);
  EXPECT_EQ(mode_of(home.data_dir()), 0755u);
}

TEST(CatalogCache, PlainAndUnusableFiles) {
  TempHome home;
  Catalog catalog = catalog_of(2, 5);
  std::string text = catalog.to_json();
  // A plain, unprotected JSON file is still accepted by the loader.
  write_file(cache_path(1), text);
  EXPECT_TRUE(load_catalog_cache(1));
  // Plain JSON missing its last closing brace fails to load; no partial catalogue is returned.
  write_file(cache_path(2), text.substr(0, text.size() - 1));
  EXPECT_FALSE(load_catalog_cache(2));
  std::string protected_bytes = protect_stored_text(text).value();
  // Dropping the last byte of the protected form also makes the file unloadable.
  write_file(cache_path(3), protected_bytes.substr(0, protected_bytes.size() - 1));
  EXPECT_FALSE(load_catalog_cache(3));
  // An intact protected wrapper around only half the JSON fails too, so the JSON inside is checked
  // as well.
  write_file(cache_path(4), protect_stored_text(text.substr(0, text.size() / 2)).value());
  EXPECT_FALSE(load_catalog_cache(4));
  // Another form the strict reader takes: white space between the values.
  write_file(cache_path(5), protect_stored_text("\n" + text + "\n").value());
  const auto spaced = load_catalog_cache(5);
  ASSERT_TRUE(spaced);
  Catalog expected = catalog;
  expected.fill_search_keys();
  EXPECT_EQ(*spaced, expected);
  // Writing over the unloadable file for playlist 4 replaces it, and it then loads.
  ASSERT_TRUE(write_catalog_cache(4, catalog));
  EXPECT_TRUE(load_catalog_cache(4));
}

TEST(CatalogCache, DeleteAndClear) {
  TempHome home;
  // Clearing and deleting when nothing exists must not create the data folder.
  clear_catalog_cache();
  delete_catalog_cache(3);
  EXPECT_FALSE(std::filesystem::exists(home.data_dir()));
  // A library file and an unrelated file are placed in the data folder to show that clearing
  // touches only the cache folder.
  ASSERT_TRUE(save_library(Store()).ok());
  write_file(home.data_dir() / "sizes_1.txt", "1 2 3");
  ASSERT_TRUE(write_catalog_cache(1, catalog_of(1, 1)));
  ASSERT_TRUE(write_catalog_cache(2, catalog_of(1, 1)));
  // Deleting playlist 1 leaves playlist 2's cache in place.
  delete_catalog_cache(1);
  EXPECT_FALSE(load_catalog_cache(1));
  EXPECT_TRUE(load_catalog_cache(2));
  clear_catalog_cache();
  // Clearing removes the whole cache folder, yet the library and the other file next to it
  // survive.
  EXPECT_FALSE(std::filesystem::exists(home.data_dir() / "cache"));
  EXPECT_TRUE(std::filesystem::exists(library_path()));
  EXPECT_TRUE(std::filesystem::exists(home.data_dir() / "sizes_1.txt"));
}

TEST(CatalogCache, ConcurrentWritesOfOnePlaylistNeverDamageTheFile) {
  TempHome home;
  std::vector<Catalog> catalogs;
  // Catalogues of 200, 250, 300 and 350 items with fetched_at 0 to 3, so each writer's output is
  // distinct and sizeable.
  for (int i = 0; i < 4; ++i) catalogs.push_back(catalog_of(200 + 50 * i, i));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 5; ++round) {
        EXPECT_TRUE(write_catalog_cache(7, catalogs[t]).ok());
        if (t == 0 && round == 2) delete_catalog_cache(7);
      }
    });
  for (auto& thread : threads) thread.join();
  // Once every thread has joined, the file must load and equal exactly one of the four catalogues,
  // never a mix of two.
  auto loaded = load_catalog_cache(7);
  ASSERT_TRUE(loaded);
  bool matches_one = false;
  for (const Catalog& catalog : catalogs) {
    Catalog expected = catalog;
    expected.fill_search_keys();
    matches_one = matches_one || *loaded == expected;
  }
  EXPECT_TRUE(matches_one);
}

// A write told to stop part way (the program closing) keeps the earlier file and removes its temporary.
TEST(CatalogCache, AStoppedWriteKeepsTheEarlierFileAndLeavesNoTemporary) {
  TempHome home;
  ASSERT_TRUE(write_catalog_cache(12, catalog_of(3, 1700000123)));
  const std::string before = file_bytes(cache_path(12));
  int asked = 0;
  // ++asked < 2 lets the first question pass and refuses the second; 40 000 items make the text
  // long enough to need more than two pieces.
  const auto written = write_catalog_cache(12, catalog_of(40'000, 1700000999), [&asked] { return ++asked < 2; });
  EXPECT_FALSE(written.ok());
  EXPECT_EQ(asked, 2);  // asked between pieces, and not again once stopped
  // The refused write leaves the earlier file's bytes exactly as they were.
  EXPECT_EQ(file_bytes(cache_path(12)), before);
  EXPECT_EQ(temporary_files_in(cache_folder()), std::vector<std::string>{});
}
