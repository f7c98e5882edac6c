/*
 * Checks how the data folder and the paths under it are chosen from the environment, and which
 * leftover temporary saves a start removes. Each test makes a TempHome first, so paths resolve
 * under home.path(). A test then sets or unsets variables or plants files, calls the function
 * under test, and checks the names that come back or the files that still exist.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "store/data_folder.hpp"
#include "support/temp_home.hpp"

// A set data-folder variable is used exactly as written, spaces and emptiness included, and an
// empty one makes library_path() the bare file name. With the variable unset, XDG_DATA_HOME counts
// only when it is absolute: relative/share falls back to HOME's .local/share. With neither HOME
// nor XDG_DATA_HOME set, the folder is relative to the current one.
TEST(DataFolder, ChosenByEnvironment) {
  TempHome home;
  EXPECT_EQ(data_dir(), home.data_dir());
  setenv("KALDORA_DATA_DIR", " spaced ", 1);
  EXPECT_EQ(data_dir().string(), " spaced ");
  setenv("KALDORA_DATA_DIR", "", 1);
  EXPECT_EQ(data_dir().string(), "");
  EXPECT_EQ(library_path().string(), "library.json");
  unsetenv("KALDORA_DATA_DIR");
  EXPECT_EQ(data_dir(), home.path() / ".local/share" / "KALDORA VIEW");
  setenv("XDG_DATA_HOME", "relative/share", 1);
  EXPECT_EQ(data_dir(), home.path() / ".local/share" / "KALDORA VIEW");
  unsetenv("XDG_DATA_HOME");
  setenv("XDG_DATA_HOME", "/elsewhere", 1);
  EXPECT_EQ(data_dir().string(), "/elsewhere/KALDORA VIEW");
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  EXPECT_EQ(data_dir().string(), "./KALDORA VIEW");
}

TEST(DataFolder, CachePathAndJoin) {
  TempHome home;
  // Playlist 12's cache is cache/playlist-12.json. path_join skips an empty base, adds no second
  // slash after a trailing one, and lets an absolute second part replace the base.
  EXPECT_EQ(cache_path(12), home.data_dir() / "cache" / "playlist-12.json");
  EXPECT_EQ(path_join("", "a.txt").string(), "a.txt");
  EXPECT_EQ(path_join("dir/", "a.txt").string(), "dir/a.txt");
  EXPECT_EQ(path_join("dir", "/abs/a.txt").string(), "/abs/a.txt");
  EXPECT_EQ(join_path_owned("dir", std::string("b")).string(), "dir/b");
}

namespace {

// Missing parent folders are made first, so files can be planted in a cache folder that does not
// exist yet.
void plant(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "left behind";
}

// Runs the test's steps in `folder` and goes back afterwards.
class InFolder {
 public:
  // The destructor returns to the saved folder even if the test body ends early. Copying is
  // deleted so that the return happens once.
  explicit InFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(before_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path before_;
};

}  // namespace

// The data folder may be one the user keeps files in: a start sweeps only the leftovers of the library's,
// the load sizes' and the catalogue caches' own saves.
TEST(DataFolder, AStartSweepsOnlyTheLeftoversOfItsOwnSaves) {
  // Three cases are listed to go: library.json and sizes_<digits>.txt in the data folder, and
  // playlist-<digits>.json in the cache folder, each followed by .tmp- and six characters. Each
  // kept case breaks one part of that: a five-character suffix, an added prefix, a missing or
  // non-numeric number, an extra .bak, or the other folder.
  TempHome home;
  struct Case {
    std::filesystem::path file;
    bool goes;
  };
  const std::filesystem::path data = home.data_dir();
  const std::filesystem::path cache = cache_folder();
  const std::vector<Case> cases = {
      {data / "library.json.tmp-Ab12Cd", true},
      {data / "sizes_12.txt.tmp-000000", true},
      {cache / "playlist-12.json.tmp-Ef34Gh", true},
      {data / "report.tmp-2024ab", false},
      {data / "notes.json.tmp-Ab12Cd", false},
      {data / "library.json", false},
      {data / "library.json.tmp-Ab12C", false},
      {data / "old-library.json.tmp-Ab12Cd", false},
      {data / "sizes_x.txt.tmp-Ab12Cd", false},
      {data / "sizes_.txt.tmp-Ab12Cd", false},
      {data / "playlist-12.json.tmp-Ab12Cd", false},  // a cache file's name outside the cache folder
      {cache / "playlist-.json.tmp-Ab12Cd", false},
      {cache / "playlist-12a.json.tmp-Ab12Cd", false},
      {cache / "playlist-12.json.bak.tmp-Ab12Cd", false},
      {cache / "library.json.tmp-Ab12Cd", false},
      {cache / "export.tmp-2024ab", false},
  };
  // Every file is planted before the single sweep. A failing check streams the path, so the
  // failure names its case.
  for (const Case& c : cases) plant(c.file);
  remove_abandoned_save_files();
  for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(c.file), !c.goes) << c.file;
}

// An empty data folder is the current one: its leftovers are swept there, and the user's files stay.
TEST(DataFolder, AnEmptyDataFolderIsSweptAsTheCurrentFolder) {
  // Entering work before emptying the variable is what makes work the data folder. InFolder goes
  // back to the old folder only when the test body ends, after the checks.
  TempHome home;
  const std::filesystem::path folder = home.path() / "work";
  std::filesystem::create_directories(folder);
  InFolder inside(folder);
  setenv("KALDORA_DATA_DIR", "", 1);
  plant(folder / "library.json.tmp-Ab12Cd");
  plant(folder / "cache" / "playlist-3.json.tmp-Ef34Gh");
  plant(folder / "report.tmp-2024ab");
  remove_abandoned_save_files();
  EXPECT_FALSE(std::filesystem::exists(folder / "library.json.tmp-Ab12Cd"));
  EXPECT_FALSE(std::filesystem::exists(folder / "cache" / "playlist-3.json.tmp-Ef34Gh"));
  EXPECT_TRUE(std::filesystem::exists(folder / "report.tmp-2024ab"));
}
