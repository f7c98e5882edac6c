#include <gtest/gtest.h>

#include <cstdlib>

#include "store/data_folder.hpp"
#include "support/temp_home.hpp"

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
  EXPECT_EQ(cache_path(12), home.data_dir() / "cache" / "playlist-12.json");
  EXPECT_EQ(path_join("", "a.txt").string(), "a.txt");
  EXPECT_EQ(path_join("dir/", "a.txt").string(), "dir/a.txt");
  EXPECT_EQ(path_join("dir", "/abs/a.txt").string(), "/abs/a.txt");
  EXPECT_EQ(join_path_owned("dir", std::string("b")).string(), "dir/b");
}
