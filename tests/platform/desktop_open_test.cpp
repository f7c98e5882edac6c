/*
 * Checks which links may be given to the desktop's opener and what xdg-open then receives.
 * OpenableLink runs is_openable_link over a table of links. The DesktopOpen fixture puts a
 * recording stub named xdg-open in a private bin folder at the front of PATH, so open_link and
 * open_folder start that stub, and wait_for_runs reads back each argument list it recorded. One
 * last test points PATH at a folder with no opener and checks the error text.
 */
#include "platform/desktop_open.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/stub_program.hpp"
#include "support/temp_home.hpp"

namespace fs = std::filesystem;

TEST(OpenableLink, OnlyWebMailAndTelephoneLinks) {
  struct Case {
    std::string link;
    bool openable;
  };
  // The scheme may be written in any letter case, but a scheme with nothing after it is refused,
  // and so is a link with a leading blank, a line break or the delete character.
  const std::vector<Case> cases = {
      {"https://www.kaldora.example/setup", true},
      {"http://127.0.0.1:8080/x?a=1&b=2", true},
      {"HTTPS://WWW.KALDORA.EXAMPLE", true},
      {"mailto:support@kaldora.example", true},
      {"MailTo:support@kaldora.example", true},
      {"tel:+15550100", true},
      {"https://", false},
      {"mailto:", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://files.example/x", false},
      {"www.kaldora.example", false},
      {"--help", false},
      {"", false},
      {" https://www.kaldora.example", false},
      {"https://www.kaldora.example/\nrm", false},
      {"https://a.example/\x7f", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_openable_link(c.link), c.openable) << c.link;
}

// A stub named xdg-open first on PATH records what the desktop's opener would have been given.
class DesktopOpen : public ::testing::Test {
 protected:
  TempHome home;
  fs::path bin = home.path() / "bin";
  fs::path stub = bin / "xdg-open";
  // Emplaced in SetUp once bin holds the stub, so PATH is only changed for the duration of each
  // test.
  std::optional<ScopedEnv> path;

  void SetUp() override {
    fs::create_directories(bin);
    write_recording_stub(stub);
    // bin comes first, so the name xdg-open resolves to the stub before any opener the system has.
    path.emplace("PATH", bin.string() + ":/usr/bin:/bin");
  }
};

TEST_F(DesktopOpen, LinksAndFoldersAreXdgOpensOneArgument) {
  ASSERT_TRUE(open_link("https://www.kaldora.example/setup?a=1&b=two words").ok());
  const fs::path folder = home.path() / "made" / "on demand";
  ASSERT_TRUE(open_folder(folder).ok());
  // The two opens may be recorded in either order, so the runs are sorted before comparing; the
  // folder's path sorts first because it starts with '/', which comes before the 'h' of the link.
  auto runs = wait_for_runs(stub, 2);
  ASSERT_EQ(runs.size(), 2u);
  std::sort(runs.begin(), runs.end());
  EXPECT_EQ(runs[0], std::vector<std::string>{folder.string()});
  EXPECT_EQ(runs[1], std::vector<std::string>{"https://www.kaldora.example/setup?a=1&b=two words"});
  // open_folder made the missing folder, both levels of it, before handing it over.
  EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(DesktopOpen, RelativeFolderIsHandedOverAbsolute) {
  const fs::path saved = fs::current_path();
  fs::current_path(home.path());
  // The leading '-' and the './' show that the relative path is made absolute from the current
  // folder and normalised, giving home/-data/pictures, which cannot be read as an option.
  Result<Done> opened = open_folder("-data/./pictures");
  // The old current folder is restored before any assertion, so a failing check cannot leave the
  // process inside the temporary home.
  fs::current_path(saved);
  ASSERT_TRUE(opened.ok());
  auto runs = wait_for_runs(stub, 1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], std::vector<std::string>{(home.path() / "-data" / "pictures").string()});
}

TEST_F(DesktopOpen, RefusedLinkStartsNothing) {
  Result<Done> opened = open_link("file:///etc/passwd");
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error(), "Only web, mail and telephone links can be opened.");
  ASSERT_TRUE(open_link("tel:+15550100").ok());  // a later run proves the refused one never started
  auto runs = wait_for_runs(stub, 1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], std::vector<std::string>{"tel:+15550100"});
}

TEST(DesktopOpenWithoutOpener, MissingXdgOpenIsACompleteText) {
  TempHome home;
  ScopedEnv path("PATH", (home.path() / "empty-bin").string());
  Result<Done> opened = open_link("https://www.kaldora.example");
  ASSERT_FALSE(opened.ok());
  // Only the start of the text is fixed; the system's description of the failure follows it.
  EXPECT_TRUE(opened.error().starts_with("The desktop's opener (xdg-open) couldn't be started: ")) << opened.error();
}
