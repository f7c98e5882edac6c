#pragma once
// PNG bytes to RGBA pixels with libpng, refusing pictures above a pixel budget before allocating.
#include <cstdint>
#include <optional>
#include <span>

#include "platform/rgba_image.hpp"

std::optional<RgbaImage> decode_png(std::span<const unsigned char> bytes, uint64_t max_pixels);
