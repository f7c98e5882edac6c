#pragma once
// Fitting a picture into a box by area averaging: each output pixel is the mean of the source area it
// covers, partial source pixels weighted by the part covered.
#include <cstdint>

#include "platform/rgba_image.hpp"

struct PixelSize {
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const PixelSize&) const = default;
};

inline constexpr uint32_t kPosterBox = 320;

// The size of `size` scaled down to fit `box` x `box`, aspect kept, each side rounded half away from zero
// and at least 1; unchanged when it already fits.
PixelSize fit_within(PixelSize size, uint32_t box);

RgbaImage shrink_area_average(const RgbaImage& image, PixelSize target);

// The picture fitted into the box; moved through unchanged when it already fits.
RgbaImage fit_into_box(RgbaImage image, uint32_t box);
