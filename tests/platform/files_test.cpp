#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files.hpp"
#include "support/temp_home.hpp"

namespace {

std::string file_bytes(const std::filesystem::path& path) {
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
