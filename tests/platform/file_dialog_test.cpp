// The dialog itself needs a desktop session and a person; what can be checked without one is the
// filter it is given.
#include "platform/file_dialog.hpp"

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

bool shown(const std::vector<std::string>& extensions, const std::string& name) {
  for (const std::string& extension : extensions)
    if (fnmatch(any_case_pattern(extension).c_str(), name.c_str(), FNM_PERIOD) == 0) return true;
  return false;
}

}  // namespace

TEST(FileDialogFilter, ExtensionsMatchInAnyLetterCase) {
  const std::vector<std::string> playlists = {"m3u", "m3u8", "txt"};
  struct Case {
    std::string name;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"list.m3u", true},     {"List.M3U", true},    {"tv.M3u8", true},   {"notes.TXT", true},
      {"list.m3u.bak", false}, {"list.m3u8x", false}, {"m3u", false},     {"list.mp4", false},
      {"a.b.m3U", true},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(playlists, c.name), c.shown) << c.name;

  EXPECT_EQ(any_case_pattern("m3u"), "*.[mM]3[uU]");
  EXPECT_EQ(any_case_pattern("SRT"), "*.[sS][rR][tT]");
  EXPECT_TRUE(shown({"a*b"}, "x.a*b"));
  EXPECT_FALSE(shown({"a*b"}, "x.axxb")) << "a pattern sign in an extension is matched as itself";
}

namespace {

bool library_loaded(const std::string& name_part) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(name_part) != std::string::npos) return true;
  return false;
}

}  // namespace

// GTK and its many libraries are loaded by the first dialog, not at every start of the program.
TEST(FileDialogLoading, GtkIsNotLoadedBeforeTheFirstDialog) {
  EXPECT_FALSE(library_loaded("libgtk-3.so"));
  EXPECT_FALSE(library_loaded("libgdk-3.so"));
}
