// The statistics overlay on the player screen of a headless App with a stand-in player.
#include "ui/player/stats_window.hpp"

#include <gtest/gtest.h>

#include "ui/player/menu_host.hpp"
#include "ui/widgets/fonts.hpp"

namespace {

constexpr std::string_view kStats = "##stream stats";

TEST(StreamStatsOverlay, RowsAtTheTopRightInMonospaceAndNoInput) {
  MenuHost host;
  host.play(Kind::Movie);
  host.player->doubles["video-bitrate"] = 4'500'000;
  host.player->strings["hwdec-current"] = "no";
  host.frame();
  EXPECT_FALSE(ImGui::FindWindowByName(std::string(kStats).c_str()) &&
               ImGui::FindWindowByName(std::string(kStats).c_str())->Active);
  host.app.playback.show_stats = true;
  host.frame();
  host.frame();
  ImGuiWindow* window = ImGui::FindWindowByName(std::string(kStats).c_str());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Active);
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

  host.move_to(value->centre());
  host.frame();
  EXPECT_NE(ImGui::GetCurrentContext()->HoveredWindow, window) << "the pointer reaches the picture beneath";
}

}  // namespace
