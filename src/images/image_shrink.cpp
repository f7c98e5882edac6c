#include "images/image_shrink.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The source pixels one output pixel covers along one axis, with their weights (summing to 1).
struct Span {
  uint32_t first = 0;
  std::vector<float> weights;
};

std::vector<Span> area_spans(uint32_t source, uint32_t target) {
  std::vector<Span> spans(target);
  const double scale = static_cast<double>(source) / target;
  for (uint32_t out = 0; out < target; ++out) {
    const double begin = out * scale;
    const double end = std::min<double>((out + 1) * scale, source);
    Span& span = spans[out];
    span.first = static_cast<uint32_t>(begin);
    for (uint32_t i = span.first; i < source && i < end; ++i) {
      const double covered = std::min<double>(i + 1, end) - std::max<double>(i, begin);
      if (covered <= 0) continue;
      if (span.weights.empty()) span.first = i;
      span.weights.push_back(static_cast<float>(covered / scale));
    }
    if (span.weights.empty()) span.weights.push_back(1.0f);  // guards a degenerate last pixel
  }
  return spans;
}

// One RGBA pixel as four floats, so each weighted add handles the four channels at once.
using Pixel4 = float __attribute__((vector_size(16)));

Pixel4 load_pixel(const float* p) {
  Pixel4 value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// The hot loop of the shrink, plain and branch-free so that it becomes vector code. GCC vectorizes such a
// loop at -O2 only when no remainder loop is needed; clang does it by default.
#if defined(__GNUC__) && !defined(__clang__)
#define KALDORA_VECTORIZE [[gnu::optimize("tree-vectorize", "vect-cost-model=dynamic")]]
#else
#define KALDORA_VECTORIZE
#endif

KALDORA_VECTORIZE void add_weighted_row(const uint8_t* __restrict row, float weight, float* __restrict sum, size_t count) {
  for (size_t i = 0; i < count; ++i) sum[i] += weight * static_cast<float>(row[i]);
}

// A source row shared by two output rows feeds both in one read.
KALDORA_VECTORIZE void add_shared_row(const uint8_t* __restrict row, float weight, float* __restrict sum,
                                      float next_weight, float* __restrict next_sum, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const float value = static_cast<float>(row[i]);
    sum[i] += weight * value;
    next_sum[i] = next_weight * value;
  }
}

void store_pixel(Pixel4 value, uint8_t* p) {
  for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>(std::clamp(value[c] + 0.5f, 0.0f, 255.0f));
}

}  // namespace

PixelSize fit_within(PixelSize size, uint32_t box) {
  if (size.width <= box && size.height <= box) return size;
  const double ratio = std::min(static_cast<double>(box) / size.width, static_cast<double>(box) / size.height);
  auto scaled = [ratio](uint32_t side) {
    return static_cast<uint32_t>(std::max(1.0, std::round(side * ratio)));
  };
  return {scaled(size.width), scaled(size.height)};
}

RgbaImage shrink_area_average(const RgbaImage& image, PixelSize target) {
  const std::vector<Span> columns = area_spans(image.width, target.width);
  const std::vector<Span> rows = area_spans(image.height, target.height);
  const size_t source_stride = size_t{image.width} * 4;

  // Down first, then across, one output row at a time: the box weights are separable, the down pass
  // runs over whole contiguous rows, and the working memory is one source-wide row whatever the height.
  RgbaImage out{target.width, target.height, std::vector<uint8_t>(size_t{target.width} * target.height * 4)};
  std::vector<float> down(source_stride, 0.0f);
  std::vector<float> carried(source_stride);  // the next output row's share of a boundary row
  std::optional<uint32_t> carried_row;
  for (uint32_t y = 0; y < target.height; ++y) {
    const Span& span = rows[y];
    const Span* next = y + 1 < target.height ? &rows[y + 1] : nullptr;
    std::optional<uint32_t> shared_row;
    for (size_t k = 0; k < span.weights.size(); ++k) {
      const uint32_t source_row = span.first + static_cast<uint32_t>(k);
      if (carried_row == source_row) continue;  // added while the previous output row was made
      const uint8_t* src = &image.pixels[source_row * source_stride];
      if (k + 1 == span.weights.size() && next && next->first == source_row) {
        add_shared_row(src, span.weights[k], down.data(), next->weights[0], carried.data(), source_stride);
        shared_row = source_row;
      } else {
        add_weighted_row(src, span.weights[k], down.data(), source_stride);
      }
    }
    uint8_t* dst = &out.pixels[size_t{y} * target.width * 4];
    for (const Span& column : columns) {
      Pixel4 sum{0, 0, 0, 0};
      const float* p = &down[size_t{column.first} * 4];
      for (float w : column.weights) {
        sum += w * load_pixel(p);
        p += 4;
      }
      store_pixel(sum, dst);
      dst += 4;
    }
    if (shared_row) {
      down.swap(carried);
    } else {
      std::fill(down.begin(), down.end(), 0.0f);
    }
    carried_row = shared_row;
  }
  return out;
}

RgbaImage fit_into_box(RgbaImage image, uint32_t box) {
  const PixelSize target = fit_within({image.width, image.height}, box);
  if (target == PixelSize{image.width, image.height}) return image;
  return shrink_area_average(image, target);
}
