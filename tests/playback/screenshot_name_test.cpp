#include <gtest/gtest.h>

#include <set>
#include <string>

#include "playback/screenshot_name.hpp"
#include "support/stub_program.hpp"

namespace fs = std::filesystem;

TEST(ScreenshotName, SafeTitleThenTheLocalTime) {
  const std::string time = "2025-03-05 21-07-09";
  EXPECT_EQ(screenshot_base_name("News 24/7 HD", time), "News 24_7 HD 2025-03-05 21-07-09");
  EXPECT_EQ(screenshot_base_name("   ", time), " 2025-03-05 21-07-09");  // blanks only: nothing before it
  EXPECT_EQ(screenshot_base_name("", time), " 2025-03-05 21-07-09");
  EXPECT_EQ(screenshot_base_name("  ../../etc  ", time), "______etc 2025-03-05 21-07-09");
  EXPECT_EQ(screenshot_base_name("\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8: 24", time),
            "\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8_ 24 2025-03-05 21-07-09");
}

TEST(ScreenshotName, LongTitlesAreCutOnACharacterBoundary) {
  const std::string time = "2025-03-05 21-07-09";
  // 149 ASCII letters then two-byte letters: the 150-byte cut would split the first "é", so it is left out.
  std::string title(149, 'a');
  for (int i = 0; i < 200; ++i) title += "\xC3\xA9";
  const std::string base = screenshot_base_name(title, time);
  EXPECT_EQ(base, std::string(149, 'a') + " " + time);
  // Exactly 150 bytes of two-byte letters stay whole.
  std::string even;
  for (int i = 0; i < 300; ++i) even += "\xC3\xA9";
  EXPECT_EQ(screenshot_base_name(even, time), even.substr(0, 150) + " " + time);
  // The longest name, with a counter and the extension, stays inside the 255-byte limit.
  EXPECT_LE(screenshot_base_name(std::string(400, 'x'), time).size() + std::string(" (9999).png").size(), 255u);
}

TEST(ScreenshotName, TakenNamesGetACounter) {
  std::set<fs::path> taken;
  auto exists = [&](const fs::path& p) { return taken.contains(p); };
  const fs::path folder = "/pictures/KALDORA VIEW";
  EXPECT_EQ(free_screenshot_path(folder, "News 2025", exists), folder / "News 2025.png");
  taken.insert(folder / "News 2025.png");
  EXPECT_EQ(free_screenshot_path(folder, "News 2025", exists), folder / "News 2025 (2).png");
  taken.insert(folder / "News 2025 (2).png");
  EXPECT_EQ(free_screenshot_path(folder, "News 2025", exists), folder / "News 2025 (3).png");
  // Every name taken: the last counter is used rather than searching for ever.
  EXPECT_EQ(free_screenshot_path(folder, "x", [](const fs::path&) { return true; }), folder / "x (9999).png");
}

TEST(ScreenshotName, TimeIsTheLocalClock) {
  ScopedEnv zone("TZ", "UTC");
  tzset();
  EXPECT_EQ(screenshot_time_text(1741208829), "2025-03-05 21-07-09");
  {
    ScopedEnv east("TZ", "UTC-2");
    tzset();
    EXPECT_EQ(screenshot_time_text(1741208829), "2025-03-05 23-07-09");
  }
  tzset();
}
