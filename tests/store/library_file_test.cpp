/*
 * Exercises saving and loading the library file end to end. save_library() writes the store's JSON
 * under a storage key with private modes, and Store::load() reads it back, setting aside a file it
 * cannot use and falling back to defaults. The helpers read raw bytes, permission bits and folder
 * listings, so the tests check the disk itself rather than trusting the store. Each test starts
 * from a TempHome, plants files or sets the environment, saves or loads, then inspects the data
 * folder.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>

#include "platform/protection.hpp"
#include "store/data_folder.hpp"
#include "store/store.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"
#include "text/entry_text.hpp"

namespace {

// Reads in binary, so the protection marker and non-text bytes compare exactly. A missing file
// gives an empty string.
std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only the permission bits are kept, so results compare directly with 0700 or 0600. A failed stat
// is reported and returns the bits of the zeroed struct.
unsigned mode_of(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

// rfind at position 0 is a prefix test: it collects every file whose name starts with
// library-unreadable-, the prefix given to libraries that were set aside.
std::vector<std::filesystem::path> set_aside_files(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().rfind("library-unreadable-", 0) == 0) found.push_back(entry.path());
  return found;
}

// The names in `folder`, sorted.
std::vector<std::string> folder_names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Holds the two texts that must never appear in clear on disk, a provider password and a device
// secret. It also holds a favourite and a recent entry with a non-ASCII name, whose search key is
// derived on load rather than stored.
Store store_with_secrets() {
  Store store;
  store.playlists.push_back({1, "P", XtreamSource{"http://p.example", "someuser", "Pa55-word-XYZ"}, 1, std::nullopt});
  store.device_secret = "pairing-secret-0123456789";
  Item item;
  item.key = "live:1";
  item.name = "\xC3\x89" "COLE";
  store.favorites.push_back({1, item, 5, ""});
  store.recent.push_back({1, item, 6, "sub"});
  return store;
}

}  // namespace

TEST(LibraryFile, SaveProtectsAndLoadReadsBack) {
  TempHome home;
  Store store = store_with_secrets();
  ASSERT_TRUE(save_library(store).ok());
  std::string bytes = file_bytes(library_path());
  EXPECT_EQ(bytes.substr(0, 4), "KVP1");
  EXPECT_EQ(bytes.find("Pa55-word-XYZ"), std::string::npos);
  EXPECT_EQ(bytes.find("pairing-secret-0123456789"), std::string::npos);
  EXPECT_EQ(folder_names(home.data_dir()), std::vector<std::string>{"library.json"});
  EXPECT_EQ(mode_of(home.data_dir()), 0700u);
  EXPECT_EQ(mode_of(library_path()), 0600u);
  auto key = storage_key_path();
  ASSERT_TRUE(key);
  EXPECT_EQ(mode_of(*key), 0600u);
  EXPECT_EQ(mode_of(key->parent_path()), 0700u);
  EXPECT_EQ(std::filesystem::file_size(*key), 32u);

  Store loaded = Store::load();
  EXPECT_EQ(loaded.favorites[0].item.search_key, "\xC3\xA9" "cole");
  EXPECT_EQ(loaded.recent[0].item.search_key, "\xC3\xA9" "cole");
  loaded.favorites[0].item.search_key.clear();
  loaded.recent[0].item.search_key.clear();
  EXPECT_EQ(loaded, store);
  EXPECT_TRUE(set_aside_files(home.data_dir()).empty());
}

// A load with no file returns defaults and creates nothing. Only the first save makes every
// missing level, and the last level gets mode 0700.
TEST(LibraryFile, MissingFileGivesDefaultsAndFolderIsMadeOnFirstSave) {
  TempHome home;
  std::filesystem::path nested = home.path() / "deep" / "er" / "data";
  setenv("KALDORA_DATA_DIR", nested.c_str(), 1);
  EXPECT_EQ(Store::load(), Store());
  EXPECT_FALSE(std::filesystem::exists(nested));
  ASSERT_TRUE(save_library(Store()).ok());
  EXPECT_TRUE(std::filesystem::exists(nested / "library.json"));
  EXPECT_EQ(mode_of(nested), 0700u);
}

// With the variable empty, both save and load use the current folder. The old folder is restored
// before the checks run, so they see what was written in work.
TEST(LibraryFile, EmptyDataFolderMeansCurrentFolder) {
  TempHome home;
  std::filesystem::path work = home.path() / "work";
  std::filesystem::create_directories(work);
  auto previous = std::filesystem::current_path();
  std::filesystem::current_path(work);
  setenv("KALDORA_DATA_DIR", "", 1);
  Store store;
  store.next_id = 9;
  ASSERT_TRUE(save_library(store).ok());
  bool written = std::filesystem::exists(work / "library.json");
  Store loaded = Store::load();
  std::filesystem::current_path(previous);
  EXPECT_TRUE(written);
  EXPECT_EQ(loaded.next_id, 9u);
}

// Unprotected JSON text is still accepted on load. The next save rewrites it with the marker, and
// loading again keeps the value, here next_id 3.
TEST(LibraryFile, PlainJsonIsReadAndRewrittenProtected) {
  TempHome home;
  write_file(library_path(), R"({"next_id": 3})");
  Store store = Store::load();
  EXPECT_EQ(store.next_id, 3u);
  ASSERT_TRUE(save_library(store).ok());
  EXPECT_EQ(file_bytes(library_path()).substr(0, 4), "KVP1");
  EXPECT_EQ(Store::load().next_id, 3u);
}

// Multi-megabyte texts are bounded on load. Names, groups, subtitles, account fields and language
// settings pass through entry_text, and plots through entry_description. A logo, a file path or a
// player path over its limit becomes empty rather than cut, and an oversized device is dropped.
// The key, URL and login stay whole. After one load, the resave is under 128 KiB and reads back
// unchanged.
TEST(LibraryFile, HugeStoredTextsOfAnOlderVersionAreBoundedOnLoadAndTheNextSaveIsSmall) {
  TempHome home;
  const std::string name(10u << 20, 'n');
  const std::string huge(1u << 20, 'x');
  Item item;
  item.key = "http://tv.example/movie/u/p/1.mkv";  // an M3U item: its key is its address
  item.url = item.key;
  item.kind = Kind::Movie;
  item.name = name;
  item.group = std::string(1u << 20, 'g');
  item.plot = std::string(1u << 20, 'p');
  item.logo = std::string(kLongestEntryAddress + 1, 'l');
  Store store;
  store.favorites.push_back({1, item, 5, ""});
  store.recent.push_back({1, item, 6, std::string(1u << 20, 's')});
  const XtreamSource provider{"http://p.example", "someuser", "Pa55-word-XYZ"};
  store.playlists.push_back({1, name, provider, 1, Account{huge, 7, huge, huge}});
  store.playlists.push_back({2, "From a file", M3uFileSource{"/media/" + huge}, 2, std::nullopt});
  store.playlists.push_back({3, "Kept file", M3uFileSource{"/media/list.m3u"}, 3, std::nullopt});
  store.settings.custom_player = "/usr/bin/" + huge;
  store.settings.sub_lang = huge;
  store.settings.audio_lang = huge;
  store.device = Device{huge, "1234"};
  ASSERT_TRUE(save_library(store).ok());  // as an older version wrote it
  // More than 25 MiB on disk confirms that the oversized texts were written in full before the
  // load under test.
  ASSERT_GT(std::filesystem::file_size(library_path()), 25u << 20);

  const Store loaded = Store::load();
  for (const Saved& saved : {loaded.favorites.at(0), loaded.recent.at(0)}) {
    EXPECT_EQ(saved.item.key, item.key) << "the identity stays";
    EXPECT_EQ(saved.item.url, item.url);
    EXPECT_EQ(saved.item.name, entry_text(name));
    EXPECT_EQ(saved.item.search_key, entry_text(name));
    EXPECT_EQ(saved.item.group, entry_text(item.group.view()));
    EXPECT_EQ(saved.item.plot, entry_description(item.plot.view()));
    EXPECT_EQ(saved.item.logo, "");
  }
  EXPECT_EQ(loaded.recent[0].subtitle, entry_text(std::string(1u << 20, 's')));
  ASSERT_EQ(loaded.playlists.size(), 3u);
  EXPECT_EQ(loaded.playlists[0].name, entry_text(name));
  EXPECT_EQ(loaded.playlists[0].source, Source(provider)) << "the login stays whole";
  EXPECT_EQ(loaded.playlists[0].account, (Account{entry_text(huge), 7, entry_text(huge), entry_text(huge)}));
  EXPECT_EQ(loaded.playlists[1].source, Source(M3uFileSource{""})) << "a path nothing opens is no path";
  EXPECT_EQ(loaded.playlists[2].source, Source(M3uFileSource{"/media/list.m3u"}));
  EXPECT_EQ(loaded.settings.custom_player, "");
  EXPECT_EQ(loaded.settings.sub_lang, entry_text(huge));
  EXPECT_EQ(loaded.settings.audio_lang, entry_text(huge));
  EXPECT_EQ(loaded.device, std::nullopt) << "the start's registration gives another";
  ASSERT_TRUE(save_library(loaded).ok());
  EXPECT_LT(std::filesystem::file_size(library_path()), 128u << 10) << "a few KiB a text";
  EXPECT_EQ(Store::load(), loaded) << "a bounded library reads back as it is";
}

// A named pipe where the storage key should be: the first save sets it aside and makes a new key, so
// that what a session added is still there at the next start.
TEST(LibraryFile, ASessionsChangesOutliveAPipeInPlaceOfTheKey) {
  // The first load must get past the FIFO without blocking. The save then puts a real key in its
  // place, so the next load reads the added playlist and sets nothing aside.
  TempHome home;
  const auto key = storage_key_path().value();
  std::filesystem::create_directories(key.parent_path());
  ASSERT_EQ(::mkfifo(key.c_str(), 0600), 0);
  Store first = Store::load();
  first.playlists.push_back({1, "Added", M3uUrlSource{"http://tv.example/list.m3u"}, 1, std::nullopt});
  ASSERT_TRUE(save_library(first).ok());
  const Store next = Store::load();
  EXPECT_EQ(next, first);
  EXPECT_TRUE(set_aside_files(home.data_dir()).empty()) << "nothing was set aside at the next start";
}

TEST(LibraryFile, UnusableFileIsSetAsideUnchanged) {
  struct Case {
    const char* label;
    std::string bytes;
  };
  TempHome home;
  // Protecting once creates the key, so both protected samples below use the key the loader will
  // find.
  ASSERT_TRUE(protect_stored_text("{}").ok());  // makes the key
  std::string not_a_store = protect_stored_text("[1, 2, 3]").value();
  std::string damaged = protect_stored_text("{}").value();
  // Flipping one bit past the four-byte marker keeps the file looking protected but damages its
  // payload.
  damaged[10] ^= 1;
  const Case cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF{}"},
      {"comment after the object", "{} // note"},
      {"marker without a valid protection", "KVP1 not really protected"},
      {"damaged protection", damaged},
      {"protected text that is not a store", not_a_store},
  };
  // Each case starts from an empty data folder. The refused file must leave defaults loaded and
  // library.json absent, and sit in exactly one set-aside file, byte for byte. The next save must
  // not touch that copy.
  for (const Case& c : cases) {
    std::filesystem::remove_all(home.data_dir());
    write_file(library_path(), c.bytes);
    EXPECT_EQ(Store::load(), Store()) << c.label;
    EXPECT_FALSE(std::filesystem::exists(library_path())) << c.label;
    auto aside = set_aside_files(home.data_dir());
    ASSERT_EQ(aside.size(), 1u) << c.label;
    EXPECT_EQ(file_bytes(aside[0]), c.bytes) << c.label;
    ASSERT_TRUE(save_library(Store()).ok());
    EXPECT_EQ(file_bytes(aside[0]), c.bytes) << c.label;
  }
}

// Removing the key leaves the saved file unreadable, so load gives defaults. After the next save,
// the old bytes still exist unchanged in one set-aside file and are not overwritten.
TEST(LibraryFile, FileProtectedUnderAnotherKeyIsKept) {
  TempHome home;
  ASSERT_TRUE(save_library(store_with_secrets()).ok());
  std::string bytes = file_bytes(library_path());
  std::filesystem::remove(*storage_key_path());
  EXPECT_EQ(Store::load(), Store());
  ASSERT_TRUE(save_library(Store()).ok());
  auto aside = set_aside_files(home.data_dir());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(file_bytes(aside[0]), bytes);
}

// A folder at the library path and then a garbage file are each set aside, which gives two files.
// Once library-unreadable-100.json exists, the next destination for 100 adds -2 before the
// extension instead of reusing the name.
TEST(LibraryFile, UnreadableFileIsSetAsideAndNamesDoNotCollide) {
  TempHome home;
  std::filesystem::create_directories(library_path());  // a folder where the file should be
  EXPECT_EQ(Store::load(), Store());
  write_file(library_path(), "garbage");
  EXPECT_EQ(Store::load(), Store());
  EXPECT_EQ(set_aside_files(home.data_dir()).size(), 2u);
  EXPECT_EQ(unusable_library_destination(100).filename(), "library-unreadable-100.json");
  write_file(home.data_dir() / "library-unreadable-100.json", "x");
  EXPECT_EQ(unusable_library_destination(100).filename(), "library-unreadable-100-2.json");
}

// After a first good save, the second save must fail part-way. The checks then require the earlier
// bytes to be intact and library.json to be alone, with no temporary file left behind.
TEST(LibraryFile, WriteFailureLeavesPreviousFileAndNoTemporary) {
  TempHome home;
  Store store;
  store.next_id = 1;
  ASSERT_TRUE(save_library(store).ok());
  std::string before = file_bytes(library_path());
  store.next_id = 2;
  {
    // Files may grow to 16 bytes only: the write of the new library fails part-way (even as root).
    auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ is ignored above so the oversized write returns an error instead of ending the
    // process. The limit and the handler are both restored right after the save, before any check.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Result<Done> saved = save_library(store);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previous_handler);
    EXPECT_FALSE(saved.ok());
  }
  EXPECT_EQ(file_bytes(library_path()), before);
  EXPECT_EQ(folder_names(home.data_dir()), std::vector<std::string>{"library.json"});
}

// Symlinks sit at both fixed temporary names and point at a file outside the data folder. The
// linked file must keep its text, library.json must be a regular file and not a link, and both
// links must remain, so the save wrote through neither of them.
TEST(LibraryFile, TemporaryFileIsNeverReachedThroughALink) {
  TempHome home;
  // A link planted where a temporary file with a fixed name would be written.
  std::filesystem::path victim = home.path() / "victim.txt";
  write_file(victim, "keep me");
  std::filesystem::create_directories(home.data_dir());
  for (const char* name : {"library.tmp", "library.json.tmp"})
    std::filesystem::create_symlink(victim, home.data_dir() / name);
  Store store = store_with_secrets();
  ASSERT_TRUE(save_library(store).ok());
  EXPECT_EQ(file_bytes(victim), "keep me");
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(library_path())));
  EXPECT_EQ(Store::load().playlists, store.playlists);
  EXPECT_EQ(folder_names(home.data_dir()), (std::vector<std::string>{"library.json", "library.json.tmp", "library.tmp"}));
}

// An empty key file and a 10-byte key file both fail to stop the save. In each case the key ends
// up 32 bytes long and the playlists and secret load back. A fresh TempHome for each case keeps
// the two apart.
TEST(LibraryFile, AnEmptyOrShortStorageKeyNoLongerStopsSaving) {
  for (const std::string& key_bytes : {std::string(), std::string("0123456789")}) {
    TempHome home;
    std::filesystem::path key = *storage_key_path();
    write_file(key, key_bytes);
    Store store = store_with_secrets();
    ASSERT_TRUE(save_library(store).ok()) << key_bytes.size();
    EXPECT_EQ(std::filesystem::file_size(key), 32u);
    Store loaded = Store::load();
    EXPECT_EQ(loaded.playlists, store.playlists) << key_bytes.size();
    EXPECT_EQ(loaded.device_secret, store.device_secret) << key_bytes.size();
  }
}

// A folder named by the variable keeps its 0755. The standard folder under HOME is tightened to
// 0700 even when it already exists with 0755, and the file gets 0600.
TEST(LibraryFile, DefaultDataFolderIsMadePrivateButAChosenOneIsLeftAlone) {
  TempHome home;
  std::filesystem::path chosen = home.path() / "chosen";
  std::filesystem::create_directories(chosen);
  std::filesystem::permissions(chosen, std::filesystem::perms(0755));
  setenv("KALDORA_DATA_DIR", chosen.c_str(), 1);
  ASSERT_TRUE(save_library(Store()).ok());
  EXPECT_EQ(mode_of(chosen), 0755u) << "a folder named by KALDORA_DATA_DIR keeps its mode";

  unsetenv("KALDORA_DATA_DIR");
  std::filesystem::path standard = data_dir();
  ASSERT_EQ(standard, home.path() / ".local/share" / "KALDORA VIEW");
  std::filesystem::create_directories(standard);
  std::filesystem::permissions(standard, std::filesystem::perms(0755));
  ASSERT_TRUE(save_library(Store()).ok());
  EXPECT_EQ(mode_of(standard), 0700u);
  EXPECT_EQ(mode_of(library_path()), 0600u);
}

// Unprotecting the saved bytes must give exactly Store().to_json(). That text starts with the
// playlists and ends at the closing brace, with no newline after it.
TEST(LibraryFile, SavedDefaultIsTheDefaultText) {
  TempHome home;
  ASSERT_TRUE(save_library(Store()).ok());
  auto text = unprotect_stored_bytes(file_bytes(library_path()));
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(text.value(), Store().to_json());
  EXPECT_EQ(text.value().substr(0, 20), "{\n  \"playlists\": [],");
  EXPECT_EQ(text.value().back(), '}');
}
