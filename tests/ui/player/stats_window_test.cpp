// The statistics overlay on the player screen of a headless App with a stand-in player.
#include "ui/player/stats_window.hpp"

#include <gtest/gtest.h>

#include "ui/player/menu_host.hpp"
#include "ui/widgets/fonts.hpp"
#include "ui/widgets/palette.hpp"

namespace {

// ImGui shows nothing after "##" in a label, so this whole string names the overlay window without
// a visible title.
constexpr std::string_view kStats = "##stream stats";

TEST(StreamStatsOverlay, RowsAtTheTopRightInMonospaceAndNoInput) {
  MenuHost host;
  host.play(Kind::Movie);
  host.player->doubles["video-bitrate"] = 4'500'000;
  host.player->strings["hwdec-current"] = "no";
  host.frame();
  // Before show_stats is set, the overlay may not exist at all or may exist inactive, and both
  // count as hidden.
  EXPECT_FALSE(ImGui::FindWindowByName(std::string(kStats).c_str()) &&
               ImGui::FindWindowByName(std::string(kStats).c_str())->Active);
  host.app.playback.show_stats = true;
  host.frame();
  host.frame();
  ImGuiWindow* window = ImGui::FindWindowByName(std::string(kStats).c_str());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Active);
  // The overlay's right edge sits 24 px in from the 1280 window edge, and its top is at 100. A
  // bitrate of 4,500,000 reads "4.50 Mb/s", and hwdec-current "no" reads "Software".
  EXPECT_FLOAT_EQ(window->Pos.x + window->Size.x, 1280 - 24);
  EXPECT_FLOAT_EQ(window->Pos.y, 100);
  EXPECT_TRUE(host.shows("Bitrate", kStats));
  EXPECT_TRUE(host.shows("Decoding", kStats));
  const std::optional<DrawnText> value = find_drawn("4.50 Mb/s", kStats);
  ASSERT_TRUE(value);
  const std::optional<DrawnText> software = find_drawn("Software", kStats);
  ASSERT_TRUE(software);
  EXPECT_FLOAT_EQ(value->min.x, software->min.x) << "values line up in their column";
  EXPECT_EQ(value->font, font(FontFamily::Monospace, 12.5f));
  EXPECT_EQ(find_drawn("Bitrate", kStats)->font, font(FontFamily::Proportional, 12.5f));

  // Hovering a value must not make the overlay the hovered window, so pointer input passes to the
  // picture under it.
  host.move_to(value->centre());
  host.frame();
  EXPECT_NE(ImGui::GetCurrentContext()->HoveredWindow, window) << "the pointer reaches the picture beneath";
}

}  // namespace

namespace {

// Every text the overlay drew lies inside its panel's background, within its 12 px margins.
void expect_inside_the_panel() {
  const ImGuiWindow* window = ImGui::FindWindowByName(std::string(kStats).c_str());
  ASSERT_NE(window, nullptr);
  // Each bound is widened by 1 px past the 12 px margins, to allow for rounding in text extents.
  const float left = window->Pos.x + 12 - 1, right = window->Pos.x + window->Size.x - 12 + 1;
  const float top = window->Pos.y + 12 - 1, bottom = window->Pos.y + window->Size.y - 12 + 1;
  for (const DrawnText& run : drawn_texts()) {
    if (run.window != kStats) continue;
    EXPECT_GE(run.min.x, left) << run.text;
    EXPECT_LE(run.max.x, right) << run.text;
    EXPECT_GE(run.min.y, top) << run.text;
    EXPECT_LE(run.max.y, bottom) << run.text;
  }
  EXPECT_LE(window->Size.x, 420.0f) << "the panel keeps a bounded width";
  const Painted outline = painted(palette::stroke, std::string(kStats).c_str());
  EXPECT_GT(outline.count, 0) << "the panel's edge shows over a black letterbox";
}

}  // namespace

// A codec's long name wraps inside the value column, whole; a value of pages ends with "…" after a few
// rows. Either way every row stays on the panel's background.
TEST(StreamStatsOverlay, LongValuesWrapInsideThePanel) {
  MenuHost host;
  host.play(Kind::Movie);
  // The audio row joins codec name and channels as "aac stereo". It must stay visible while a long
  // video codec value takes rows above it.
  host.player->strings["video-codec"] = "h264 (H.264 / AVC / MPEG-4 AVC / MPEG-4 part 10)";
  host.player->strings["audio-codec-name"] = "aac";
  host.player->strings["audio-params/channels"] = "stereo";
  host.app.playback.show_stats = true;
  for (int i = 0; i < 3; ++i) host.frame();
  EXPECT_TRUE(find_drawn("h264 (H.264 / AVC", kStats)) << all_drawn_text();
  EXPECT_TRUE(find_drawn("part 10)", kStats)) << "the whole name shows\n" << all_drawn_text();
  expect_inside_the_panel();

  std::string pages;
  while (pages.size() < 1'000'000) pages += "codec ";
  host.player->strings["video-codec"] = pages;
  for (int i = 0; i < 3; ++i) host.frame();
  EXPECT_TRUE(find_drawn("codec\xE2\x80\xA6", kStats)) << all_drawn_text();
  EXPECT_TRUE(find_drawn("aac stereo", kStats)) << "the rows below still show";
  expect_inside_the_panel();
}
