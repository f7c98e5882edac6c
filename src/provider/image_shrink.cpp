/*
 * Shrinks RGBA images by area averaging, so that each output pixel is the coverage-weighted mean
 * of the source pixels under it. `area_spans` works out, once per axis, which source pixels each
 * output column or row covers and with what weights. `shrink_area_average` averages each needed
 * source row across the columns, then adds it into the output row with that row's weight.
 * `fit_within` chooses the target size, and `fit_into_box` skips the work when the image already
 * fits.
 */
#include "provider/image_shrink.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The source pixels one output pixel covers along one axis, with their weights (summing to 1).
struct Span {
  uint32_t first = 0;
  std::vector<float> weights;
};

std::vector<Span> area_spans(uint32_t source, uint32_t target) {
  std::vector<Span> spans(target);
  // Output pixel `out` covers source positions [out·scale, (out+1)·scale). With source 5 and
  // target 2, the scale is 2.5: pixel 0 weights source pixels 0, 1 and 2 by 0.4, 0.4 and 0.2, and
  // pixel 1 weights pixels 2, 3 and 4 by 0.2, 0.4 and 0.4.
  const double scale = static_cast<double>(source) / target;
  for (uint32_t out = 0; out < target; ++out) {
    const double begin = out * scale;
    const double end = std::min<double>((out + 1) * scale, source);
    Span& span = spans[out];
    span.first = static_cast<uint32_t>(begin);
    for (uint32_t i = span.first; i < source && i < end; ++i) {
      const double covered = std::min<double>(i + 1, end) - std::max<double>(i, begin);
      if (covered <= 0) continue;
      // `first` moves to the first source pixel with a positive share, so that the weights line up
      // with consecutive pixels from there.
      if (span.weights.empty()) span.first = i;
      span.weights.push_back(static_cast<float>(covered / scale));
    }
    if (span.weights.empty()) span.weights.push_back(1.0f);  // guards a degenerate last pixel
  }
  return spans;
}

void average_across(const uint8_t* row, const std::vector<Span>& columns, float* out) {
  for (const Span& span : columns) {
    float r = 0, g = 0, b = 0, a = 0;
    // Each pixel is 4 bytes (R, G, B, A), and the weights apply to consecutive pixels starting at
    // `first`.
    const uint8_t* p = row + size_t{span.first} * 4;
    for (float w : span.weights) {
      r += w * p[0];
      g += w * p[1];
      b += w * p[2];
      a += w * p[3];
      p += 4;
    }
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
    out += 4;
  }
}

// Rounds to the nearest value, and clamping keeps float rounding just outside 0–255 from wrapping.
uint8_t to_byte(float value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

}  // namespace

PixelSize fit_within(PixelSize size, uint32_t box) {
  // An image that already fits is returned at its own size, so images are never enlarged.
  if (size.width <= box && size.height <= box) return size;
  // The tighter of the two ratios keeps the aspect ratio. For 4000×3000 in a 512 box, the ratio is
  // 0.128, giving 512×384. No side drops below 1.
  const double ratio = std::min(static_cast<double>(box) / size.width, static_cast<double>(box) / size.height);
  auto scaled = [ratio](uint32_t side) {
    return static_cast<uint32_t>(std::max(1.0, std::round(side * ratio)));
  };
  return {scaled(size.width), scaled(size.height)};
}

RgbaImage shrink_area_average(const RgbaImage& image, PixelSize target) {
  const std::vector<Span> columns = area_spans(image.width, target.width);
  const std::vector<Span> rows = area_spans(image.height, target.height);
  const size_t stride = size_t{target.width} * 4;

  // Row by row: each source row is averaged across, then weighted into the output row it falls in, so the
  // working memory is two output rows whatever the source size. The box weights are separable.
  RgbaImage out{target.width, target.height, std::vector<uint8_t>(stride * target.height)};
  std::vector<float> across(stride);
  std::vector<float> sum(stride);
  for (uint32_t y = 0; y < target.height; ++y) {
    const Span& span = rows[y];
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (size_t k = 0; k < span.weights.size(); ++k) {
      average_across(&image.pixels[(span.first + k) * size_t{image.width} * 4], columns, across.data());
      const float w = span.weights[k];
      for (size_t i = 0; i < stride; ++i) sum[i] += w * across[i];
    }
    uint8_t* dst = &out.pixels[y * stride];
    for (size_t i = 0; i < stride; ++i) dst[i] = to_byte(sum[i]);
  }
  return out;
}

RgbaImage fit_into_box(RgbaImage image, uint32_t box) {
  const PixelSize target = fit_within({image.width, image.height}, box);
  // Returns the image unchanged, without resampling, when no shrinking is needed.
  if (target == PixelSize{image.width, image.height}) return image;
  return shrink_area_average(image, target);
}
