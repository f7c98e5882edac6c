/*
 * Tests how the pictures folder is found. pictures_folder_in_user_dirs parses the text of a
 * user-dirs file against a given home. pictures_folder applies the order of the rule on a real
 * temporary home: an absolute XDG_PICTURES_DIR variable first, then the user-dirs file under
 * XDG_CONFIG_HOME or ~/.config, and last an existing ~/Pictures.
 */
#include "platform/pictures_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/stub_program.hpp"
#include "support/temp_home.hpp"

namespace fs = std::filesystem;

TEST(PicturesInUserDirs, ReadsTheLineAsTheDesktopWritesIt) {
  struct Case {
    std::string text;
    std::optional<std::string> folder;
  };
  // A line counts only if it is not commented out and its quoted value is an absolute path or
  // starts with $HOME followed by '/' or the end, so $HOMEWORK is refused. The last such line
  // wins, escaped quotes are unescaped, and leading blanks and a trailing carriage return are
  // allowed.
  const std::vector<Case> cases = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ann/Pictures"},
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/home/ann/Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos"},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "/home/ann/My \"Pics\""},
      {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/ann/b"},
      {"  XDG_PICTURES_DIR=\"$HOME/Fotos\"\r\n", "/home/ann/Fotos"},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ann"},
      {"#XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", std::nullopt},
      {"XDG_VIDEOS_DIR=\"$HOME/Videos\"\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<fs::path> folder = pictures_folder_in_user_dirs(c.text, "/home/ann");
    if (c.folder) {
      ASSERT_TRUE(folder) << c.text;
      EXPECT_EQ(folder->string(), *c.folder) << c.text;
    } else {
      // The streamed message, and with it the dereference, is only evaluated when the expectation
      // fails, that is, when folder holds a value.
      EXPECT_FALSE(folder) << c.text << " gave " << folder->string();
    }
  }
  // An empty home gives no folder, even for a line based on $HOME.
  EXPECT_FALSE(pictures_folder_in_user_dirs("XDG_PICTURES_DIR=\"$HOME/Pictures\"", ""));
}

TEST(PicturesFolder, FollowsTheOrderOfTheRuleOnARealHome) {
  TempHome home;
  EXPECT_FALSE(pictures_folder()) << "no variable, no user-dirs file, no ~/Pictures";

  fs::create_directories(home.path() / "Pictures");
  EXPECT_EQ(pictures_folder(), home.path() / "Pictures");

  fs::create_directories(home.path() / ".config");
  std::ofstream(home.path() / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EXPECT_EQ(pictures_folder(), home.path() / "Bilder") << "the desktop's name wins, made or not";

  {
    ScopedEnv relative("XDG_PICTURES_DIR", "Photos");
    EXPECT_EQ(pictures_folder(), home.path() / "Bilder") << "a relative variable is ignored";
  }
  {
    ScopedEnv absolute("XDG_PICTURES_DIR", "/srv/photos");
    EXPECT_EQ(pictures_folder(), fs::path("/srv/photos"));
  }
  {
    fs::create_directories(home.path() / "elsewhere");
    std::ofstream(home.path() / "elsewhere" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"/mnt/shots\"\n";
    ScopedEnv config("XDG_CONFIG_HOME", (home.path() / "elsewhere").string());
    EXPECT_EQ(pictures_folder(), fs::path("/mnt/shots"));
  }
}
