#include "ui/widgets/posters.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "images/image_cache.hpp"
#include "store/shared_text.hpp"
#include "support/heap_count.hpp"
#include "support/test_images.hpp"
#include "ui/widgets/cards.hpp"
#include "ui/widgets/star.hpp"
#include "ui/widgets/widget_host.hpp"

TEST(Placeholder, ColourFollowsTheLowBitsOfTheTitlesHash) {
  struct Case {
    const char* title;
    size_t index;
    ImU32 colour;
  };
  const Case cases[] = {
      {"", 5, IM_COL32(0x62, 0x28, 0x78, 255)},   // FNV-1a offset basis ends in 101
      {"a", 4, IM_COL32(0x3c, 0x46, 0x96, 255)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(placeholder_index(c.title), c.index) << c.title;
    EXPECT_EQ(placeholder_colour(c.title), c.colour) << c.title;
  }
  // Every title lands on one of the eight, and the same title always on the same one.
  EXPECT_LT(placeholder_index("BBC One HD"), 8u);
  EXPECT_EQ(placeholder_index("BBC One HD"), placeholder_index(std::string("BBC One HD")));
}

TEST(Placeholder, InitialsScaleWithTheHeightWithinTheirLimits) {
  EXPECT_FLOAT_EQ(initials_size(20), 11);
  EXPECT_FLOAT_EQ(initials_size(100), 32);
  EXPECT_FLOAT_EQ(initials_size(200), 42);
}

TEST(PosterPicture, CoverCropsTheMiddleBandOfTheLongerSide) {
  const UvRange square_in_poster = cover_uv(ImVec2(200, 300), ImVec2(500, 500));
  EXPECT_NEAR(square_in_poster.uv0.x, 1.0 / 6, 1e-6);
  EXPECT_NEAR(square_in_poster.uv1.x, 5.0 / 6, 1e-6);
  EXPECT_FLOAT_EQ(square_in_poster.uv0.y, 0);
  EXPECT_FLOAT_EQ(square_in_poster.uv1.y, 1);

  const UvRange tall_in_wide = cover_uv(ImVec2(400, 100), ImVec2(100, 100));
  EXPECT_FLOAT_EQ(tall_in_wide.uv0.x, 0);
  EXPECT_FLOAT_EQ(tall_in_wide.uv1.x, 1);
  EXPECT_NEAR(tall_in_wide.uv0.y, 0.375, 1e-6);
  EXPECT_NEAR(tall_in_wide.uv1.y, 0.625, 1e-6);

  const UvRange same_shape = cover_uv(ImVec2(200, 300), ImVec2(400, 600));
  EXPECT_FLOAT_EQ(same_shape.uv0.x, 0);
  EXPECT_FLOAT_EQ(same_shape.uv1.x, 1);
}

TEST(PosterPicture, ContainFitsALogoInsideTheMarginCentred) {
  // A 4:1 logo in the 70 × 40 logo box of a channel row: margin 4.8, drawn 60.4 × 15.1.
  const ScreenRect logo = contain_rect(ImVec2(52, 8), ImVec2(122, 48), ImVec2(400, 100));
  EXPECT_NEAR(logo.max.x - logo.min.x, 60.4, 1e-3);
  EXPECT_NEAR(logo.max.y - logo.min.y, 15.1, 1e-3);
  EXPECT_NEAR((logo.min.x + logo.max.x) / 2, 87, 1e-3);
  EXPECT_NEAR((logo.min.y + logo.max.y) / 2, 28, 1e-3);
  // A small box keeps a margin of at least 3.
  const ScreenRect tiny = contain_rect(ImVec2(0, 0), ImVec2(20, 20), ImVec2(10, 10));
  EXPECT_NEAR(tiny.min.x, 3, 1e-4);
  EXPECT_NEAR(tiny.max.x, 17, 1e-4);
}

TEST(Star, TipsAtTheRadiusInnerCornersAtFortyFivePercentFromTheTopClockwise) {
  const auto points = star_points(ImVec2(100, 100), 10);
  EXPECT_NEAR(points[0].x, 100, 1e-4);
  EXPECT_NEAR(points[0].y, 90, 1e-4);  // straight up
  for (size_t i = 0; i < points.size(); ++i) {
    const double distance = std::hypot(points[i].x - 100, points[i].y - 100);
    EXPECT_NEAR(distance, i % 2 == 0 ? 10 : 4.5, 1e-4) << i;
  }
  EXPECT_GT(points[2].x, 100);  // the second tip lies to the right: clockwise on screen
}

// Every visible card asks for its picture on every frame: an address already in the cache is found
// without a copy of it, whether its picture came or failed.
TEST(PosterPicture, KnownAddressesAreLookedUpWithoutCopies) {
  const std::string png = test_images::png(test_images::gradient(40, 30));
  ImageCacheOptions options;
  options.threads = 1;
  options.fetch = [&](const std::string& url) -> Result<Bytes> {
    if (url.ends_with("ready.png")) return png;
    return Result<Bytes>::failure("not found");
  };
  uint64_t next_name = 1;
  ImageCache cache(nullptr,
                   std::make_shared<TextureStore>(TextureBackend{
                       [&](const RgbaImage&, std::string_view) { return next_name++; }, [](uint64_t) {}}),
                   options);
  // Shared texts as a catalogue holds them, too long for a string's own small buffer.
  const SharedText ready("https://images.example/posters/a-long-poster-address/ready.png");
  const SharedText missing("https://images.example/logos/a-long-logo-address/missing.png");
  cache.request(ready);
  cache.request(missing);
  auto settled = [&] {
    for (const auto& [url, slot] : cache.entries())
      if (slot.state == ImageSlotState::Loading) return false;
    return true;
  };
  for (int i = 0; i < 3000 && !settled(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    cache.pump();
  }
  ASSERT_TRUE(cache.request(ready)) << "the picture never arrived";

  WidgetHost host;
  uint64_t blocks = 0;
  const SharedText film("Film"), news("News");
  for (int frame = 0; frame < 3; ++frame) {
    host.frame([&] {
      blocks = heap_blocks_taken_by([&] {
        poster_image(&cache, ImVec2(20, 20), ImVec2(160, 220), ready, film, 6, false);
        poster_image(&cache, ImVec2(180, 20), ImVec2(250, 60), missing, news, 6, true);
      });
    });
  }
  EXPECT_EQ(blocks, 0u);
  EXPECT_EQ(cache.entries().size(), 2u);
  EXPECT_TRUE(cache.request(std::string_view(ready)));
}

// A provider may send a title of megabytes: its placeholder keeps the colour of its hash, which is
// computed once, not for every poster on every frame.
TEST(Placeholder, AHugeTitleIsHashedOnceAndKeepsItsColour) {
  std::string text;
  for (int i = 0; text.size() < (10u << 20); ++i) text += "Movie " + std::to_string(i) + " ";
  const SharedText huge(text);
  const ImU32 colour = placeholder_colour(huge.view());
  WidgetHost host;
  const uint64_t before = long_titles_hashed();
  for (int frame = 0; frame < 3; ++frame) {
    host.frame([&] {
      poster_image(nullptr, ImVec2(20, 20), ImVec2(220, 320), "", huge, 12, false);
      poster_image(nullptr, ImVec2(240, 20), ImVec2(300, 110), "", huge, 10, false);
    });
  }
  EXPECT_EQ(long_titles_hashed(), before + 1);
  EXPECT_GT(painted(colour).count, 0);
  // A copy of the item's title is the same text and is not hashed again; a short title never is.
  const SharedText copy = huge;
  host.frame([&] {
    poster_image(nullptr, ImVec2(20, 20), ImVec2(220, 320), "", copy, 12, false);
    poster_image(nullptr, ImVec2(240, 20), ImVec2(300, 110), "", SharedText("Short"), 10, false);
  });
  EXPECT_EQ(long_titles_hashed(), before + 1);
  EXPECT_EQ(cached_placeholder_index(SharedText(text)), placeholder_index(text));
}

// The hover text of a card holds the shown part of a long name on several lines of a bounded width.
TEST(PosterCard, ALongNameWrapsInTheHoverText) {
  Item item;
  item.kind = Kind::Movie;
  std::string name;
  while (name.size() < 2000) name += "Extended edition ";
  item.name = name;
  WidgetHost host;
  const auto card = [&] { poster_card(nullptr, item, 160, false); };
  host.hover(ImVec2(100, 100), card);
  host.frame(card);  // the hover text takes its size from the frame before
  ASSERT_TRUE(tooltip_shown());
  ImGuiWindow* tooltip = ImGui::FindWindowByName("##Tooltip_00");
  EXPECT_LE(tooltip->Size.x, kHoverTextWidth + 2 * ImGui::GetStyle().WindowPadding.x + 1);
  EXPECT_GT(tooltip->Size.y, 60) << "the name took several lines";
}
