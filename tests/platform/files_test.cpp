// The replace-by-rename writes: a file written in pieces, and cleaning up the temporary files an ended
// program left behind.
#include "platform/files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_home.hpp"
#include "support/test_files.hpp"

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
  // The user's own files stay, also one whose target the sweep is not told of.
  const std::vector<std::string> others = {"library.json", "library.json.tmp-Ab12C", "library.json.tmp-Ab12C_",
                                           "library.json.tmp-Ab12Cd.bak", ".tmp-Ab12Cd", "notes.txt.tmp-Ab12Cd"};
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

  remove_abandoned_temporaries(folder, [](std::string_view target) { return target != "notes.txt"; });
  for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(folder / name)) << name;
  for (const std::string& name : others) EXPECT_TRUE(fs::exists(folder / name)) << name;
  EXPECT_TRUE(fs::exists(below));
  EXPECT_TRUE(fs::is_symlink(folder / "link.json.tmp-Ab12Cd"));
  EXPECT_TRUE(fs::exists(target));
  EXPECT_TRUE(fs::exists(in_use));
  close(writer);
}

// The storage key's folder is shared with whatever else the user keeps there: only the key's own
// leftovers go, and only files of this user.
TEST(AbandonedTemporaries, OnlyTheLeftoversOfOneTargetGoWhenItsFolderIsShared) {
  TempHome home;
  const fs::path folder = home.path() / "config" / "kaldora-view";
  const fs::path key = folder / "storage.key";
  const std::vector<std::string> leftovers = {"storage.key.tmp-Ab12Cd", "storage.key.tmp-000000"};
  const std::vector<std::string> others = {"storage.key", "settings.conf.tmp-Ab12Cd", "storage.key.tmp-Ab12Cd7",
                                           "old.storage.key.tmp-Ab12Cd", "storage.key.tmp-Ab1_Cd"};
  for (const std::string& name : leftovers) plant(folder / name);
  for (const std::string& name : others) plant(folder / name);
  const fs::path foreign = folder / "storage.key.tmp-Fo12Rn";
  plant(foreign);
  const bool can_give_away = geteuid() == 0 && chown(foreign.c_str(), 4242, 4242) == 0;

  remove_abandoned_temporaries_of(key);
  for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(folder / name)) << name;
  for (const std::string& name : others) EXPECT_TRUE(fs::exists(folder / name)) << name;
  if (can_give_away) EXPECT_TRUE(fs::exists(foreign)) << "a file of another user";
}

namespace {

std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(Files, AFileWrittenInPiecesReplacesTheOldOneOnlyWhenComplete) {
  TempHome home;
  const std::filesystem::path target = home.data_dir() / "sub" / "file.json";
  std::filesystem::create_directories(target.parent_path());
  std::ofstream(target, std::ios::binary) << "old";
  const auto failed = write_atomic_pieces(target, [](const PieceWriter& write) -> Result<Done> {
    EXPECT_TRUE(write("new "));
    return error_text("stopped halfway");
  });
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "stopped halfway");
  EXPECT_EQ(file_bytes(target), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target.parent_path()), {}), 1) << "no temporary left";
  ASSERT_TRUE(write_atomic_pieces(target, [](const PieceWriter& write) -> Result<Done> {
                return write("new ") && write("") && write("bytes") ? Result<Done>(Done{}) : error_text("unwritten");
              }).ok());
  EXPECT_EQ(file_bytes(target), "new bytes");
}

// A stored file is read only when it is a regular file (through a link too): a named pipe in its place
// does not hold the reader until a writer comes, a device is not read.
TEST(Files, OnlyARegularFileIsRead) {
  TempHome home;
  const fs::path file = home.path() / "library.json";
  const fs::path pipe = home.path() / "pipe.json";
  plant(file);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  fs::create_symlink(file, home.path() / "link.json");
  struct Case {
    fs::path path;
    std::string reason;  // none: read
  };
  const Case cases[] = {
      {file, ""},
      {home.path() / "link.json", ""},
      {home.path(), "Is a directory"},
      {pipe, "Is a named pipe, not a file"},
      {"/dev/null", "Is a device, not a file"},
  };
  for (const Case& test : cases) {
    std::optional<Result<std::string>> read;
    open_beside_a_pipe(test.path, [&] { read = read_whole_file(test.path); });
    if (test.reason.empty()) {
      ASSERT_TRUE(read->ok()) << test.path << ": " << read->error();
      EXPECT_EQ(read->value(), "encrypted library");
      continue;
    }
    ASSERT_FALSE(read->ok()) << test.path;
    EXPECT_EQ(read->error(), "Could not open " + test.path.string() + ": " + test.reason);
  }
}
