/*
 * Checks the area-average shrinker three ways: fit_within's target sizes, hand-computed averages
 * from shrink_area_average, and fit_into_box on uniform and small inputs. A double-precision
 * reference_shrink then gives the definition pixel by pixel, and the fast path must stay within
 * one step of it on noise.
 */
#include "images/image_shrink.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "support/test_images.hpp"

TEST(ImageShrink, FitsIntoThePosterBox) {
  struct Case {
    PixelSize in, out;
  };
  // Sizes inside the box stay as they are; others scale to the nearest integer, never below 1.
  // Examples: 1000×1500 gives 320/1500 × 1000 = 213.3, so 213, and 2000×1 gives 0.16, kept at 1.
  const Case cases[] = {
      {{640, 480}, {320, 240}}, {{1000, 10}, {320, 3}}, {{2000, 1}, {320, 1}}, {{321, 321}, {320, 320}},
      {{300, 200}, {300, 200}}, {{320, 320}, {320, 320}}, {{1000, 1500}, {213, 320}}, {{1, 5000}, {1, 320}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fit_within(c.in, kPosterBox), c.out) << c.in.width << " x " << c.in.height;
  }
}

TEST(ImageShrink, EachOutputPixelIsTheMeanOfTheAreaItCovers) {
  // 4 x 2 to 2 x 1: each output pixel averages a 2 x 2 block.
  RgbaImage image{4, 2, {
      0, 0, 0, 255,   100, 0, 0, 255,   10, 10, 10, 0,   30, 30, 30, 0,
      0, 0, 0, 255,   100, 0, 0, 255,   50, 50, 50, 0,   70, 70, 70, 0,
  }};
  RgbaImage out = shrink_area_average(image, {2, 1});
  // Colour channels average on their own, not weighted by alpha: the transparent block still gives
  // (10+30+50+70)/4 = 40, with alpha 0.
  EXPECT_EQ(out.pixels, (std::vector<uint8_t>{50, 0, 0, 255, 40, 40, 40, 0}));

  // 3 to 2: the middle pixel is split half and half between the two outputs.
  RgbaImage row{3, 1, {0, 0, 0, 0, 90, 90, 90, 90, 180, 180, 180, 180}};
  RgbaImage halves = shrink_area_average(row, {2, 1});
  // Each output covers 1.5 sources: (0 + 0.5×90)/1.5 = 30 and (0.5×90 + 180)/1.5 = 150.
  EXPECT_EQ(halves.pixels, (std::vector<uint8_t>{30, 30, 30, 30, 150, 150, 150, 150}));
}

TEST(ImageShrink, UniformPicturesStayUniformAtOddRatios) {
  RgbaImage image = test_images::solid(997, 1493, 12, 200, 77, 140);
  RgbaImage out = fit_into_box(std::move(image), kPosterBox);
  // 997 × 320 / 1493 = 213.7, rounded to 214; any weight that does not sum to one would shift the
  // colour somewhere.
  ASSERT_EQ(out.width, 214u);
  ASSERT_EQ(out.height, 320u);
  for (size_t i = 0; i < out.pixels.size(); i += 4) {
    ASSERT_EQ(out.pixels[i], 12);
    ASSERT_EQ(out.pixels[i + 1], 200);
    ASSERT_EQ(out.pixels[i + 2], 77);
    ASSERT_EQ(out.pixels[i + 3], 140);
  }
}

TEST(ImageShrink, SmallPicturesPassThroughUntouched) {
  RgbaImage image = test_images::gradient(300, 200, true);
  const std::vector<uint8_t> before = image.pixels;
  RgbaImage out = fit_into_box(std::move(image), kPosterBox);
  EXPECT_EQ(out.width, 300u);
  EXPECT_EQ(out.pixels, before);
}

namespace {

// The definition, pixel by pixel in double precision: the covered source area's mean.
RgbaImage reference_shrink(const RgbaImage& image, PixelSize target) {
  RgbaImage out{target.width, target.height, std::vector<uint8_t>(size_t{target.width} * target.height * 4)};
  const double sx = double(image.width) / target.width, sy = double(image.height) / target.height;
  for (uint32_t oy = 0; oy < target.height; ++oy) {
    for (uint32_t ox = 0; ox < target.width; ++ox) {
      double sum[4] = {0, 0, 0, 0};
      // Spans the source rows overlapping [oy·sy, (oy+1)·sy); the truncating start picks the
      // partially covered first row.
      for (uint32_t y = uint32_t(oy * sy); y < image.height && y < (oy + 1) * sy; ++y) {
        // The overlap of source row y with the output's span, between 0 and 1.
        const double wy = std::min<double>(y + 1, (oy + 1) * sy) - std::max<double>(y, oy * sy);
        for (uint32_t x = uint32_t(ox * sx); x < image.width && x < (ox + 1) * sx; ++x) {
          const double wx = std::min<double>(x + 1, (ox + 1) * sx) - std::max<double>(x, ox * sx);
          for (int c = 0; c < 4; ++c) sum[c] += wx * wy * image.pixels[(size_t{y} * image.width + x) * 4 + c];
        }
      }
      for (int c = 0; c < 4; ++c) {
        // Dividing by the covered area sx·sy turns the weighted sum into a mean.
        out.pixels[(size_t{oy} * target.width + ox) * 4 + c] = static_cast<uint8_t>(std::lround(sum[c] / (sx * sy)));
      }
    }
  }
  return out;
}

}  // namespace

TEST(ImageShrink, MatchesThePixelByPixelDefinition) {
  // Noise, so that every misplaced weight shows.
  uint32_t seed = 12345;
  auto noise = [&seed](uint32_t w, uint32_t h) {
    RgbaImage image{w, h, std::vector<uint8_t>(size_t{w} * h * 4)};
    // A linear congruential generator; the cast keeps bits 16 to 23 of each new state.
    for (auto& byte : image.pixels) byte = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
    return image;
  };
  const std::pair<PixelSize, PixelSize> cases[] = {
      {{1000, 1500}, {213, 320}}, {{321, 321}, {320, 320}}, {{997, 13}, {320, 4}},
      {{640, 480}, {320, 240}},   {{7, 1000}, {2, 320}},    {{2000, 1}, {320, 1}},
  };
  for (const auto& [size, target] : cases) {
    const RgbaImage image = noise(size.width, size.height);
    const RgbaImage fast = shrink_area_average(image, target);
    const RgbaImage slow = reference_shrink(image, target);
    int worst = 0;
    // uint8_t promotes to int, so the difference can be negative before abs.
    for (size_t i = 0; i < fast.pixels.size(); ++i) worst = std::max(worst, std::abs(fast.pixels[i] - slow.pixels[i]));
    EXPECT_LE(worst, 1) << size.width << " x " << size.height;
  }
}
