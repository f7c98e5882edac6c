/*
 * Tests fitting pictures into the poster box and the area-average shrink behind it. fit_within
 * keeps the aspect ratio, only scales down, rounds to the nearest pixel and keeps at least one
 * pixel per side. shrink_area_average makes each output pixel the mean of the input area it
 * covers, weighting part-covered pixels by their share.
 */
#include "provider/image_shrink.hpp"

#include <gtest/gtest.h>

#include "support/test_images.hpp"

TEST(ImageShrink, FitsIntoThePosterBox) {
  struct Case {
    PixelSize in, out;
  };
  // Examples: 1000x1500 scales by 320/1500 to a width of 213.3, giving 213. 1000x10 gives a height
  // of 3.2, giving 3. For 2000x1, 0.16 would round to 0 but stays 1.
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
  // Alpha is averaged like the colours and does not weight them. The first block gives red
  // (0+100+0+100)/4 = 50; the second gives grey (10+30+50+70)/4 = 40 with alpha 0.
  EXPECT_EQ(out.pixels, (std::vector<uint8_t>{50, 0, 0, 255, 40, 40, 40, 0}));

  // 3 to 2: the middle pixel is split half and half between the two outputs.
  RgbaImage row{3, 1, {0, 0, 0, 0, 90, 90, 90, 90, 180, 180, 180, 180}};
  RgbaImage halves = shrink_area_average(row, {2, 1});
  // Each output covers 1.5 inputs: (0 + 90/2)/1.5 = 30 and (90/2 + 180)/1.5 = 150.
  EXPECT_EQ(halves.pixels, (std::vector<uint8_t>{30, 30, 30, 30, 150, 150, 150, 150}));
}

TEST(ImageShrink, UniformPicturesStayUniformAtOddRatios) {
  RgbaImage image = test_images::solid(997, 1493, 12, 200, 77, 140);
  // 997x1493 scales by 320/1493 to a width of 213.7, giving 214. A uniform colour has to come out
  // exact, so the weights for each pixel must add up to one without rounding drift.
  RgbaImage out = fit_into_box(std::move(image), kPosterBox);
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
  // A picture already inside the box is not resampled, and its bytes come back unchanged.
  RgbaImage out = fit_into_box(std::move(image), kPosterBox);
  EXPECT_EQ(out.width, 300u);
  EXPECT_EQ(out.pixels, before);
}
