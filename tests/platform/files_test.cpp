// Cleaning up after the replace-by-rename writes: the temporary files an ended program left behind.
#include "platform/files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_home.hpp"

namespace fs = std::filesystem;

namespace {

void plant(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "encrypted library";
}

}  // namespace

TEST(AbandonedTemporaries, OnlyLeftoversOfTheSafeReplaceInTheFolderItselfGo) {
  TempHome home;
  const fs::path folder = home.path() / "data";
  const std::vector<std::string> leftovers = {"library.json.tmp-Ab12Cd", "sizes_1.txt.tmp-000000"};
  const std::vector<std::string> others = {"library.json", "library.json.tmp-Ab12C", "library.json.tmp-Ab12C_",
                                           "library.json.tmp-Ab12Cd.bak", ".tmp-Ab12Cd"};
  for (const std::string& name : leftovers) plant(folder / name);
  for (const std::string& name : others) plant(folder / name);
  const fs::path below = folder / "deeper" / "library.json.tmp-Ab12Cd";
  plant(below);
  // A link with such a name is not a file of the replace; neither it nor what it names goes.
  const fs::path target = home.path() / "elsewhere.json";
  plant(target);
  fs::create_symlink(target, folder / "link.json.tmp-Ab12Cd");
  // A program still writing holds its temporary file locked.
  const fs::path in_use = folder / "playlist-1.json.tmp-Xy34Zw";
  plant(in_use);
  const int writer = open(in_use.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(flock(writer, LOCK_EX | LOCK_NB), 0);

  remove_abandoned_temporaries(folder);
  for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(folder / name)) << name;
  for (const std::string& name : others) EXPECT_TRUE(fs::exists(folder / name)) << name;
  EXPECT_TRUE(fs::exists(below));
  EXPECT_TRUE(fs::is_symlink(folder / "link.json.tmp-Ab12Cd"));
  EXPECT_TRUE(fs::exists(target));
  EXPECT_TRUE(fs::exists(in_use));
  close(writer);
}
