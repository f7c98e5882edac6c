/*
 * Decodes PNG through libpng's simplified png_image interface. The header is read and the size
 * checked against the budget before the RGBA buffer, sized by PNG_IMAGE_SIZE, is allocated and
 * filled.
 */
#include "images/png_decode.hpp"

#include <png.h>

std::optional<RgbaImage> decode_png(std::span<const unsigned char> bytes, uint64_t max_pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  if (image.width == 0 || image.height == 0 ||
      static_cast<uint64_t>(image.width) * image.height > max_pixels) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  RgbaImage out;
  out.width = image.width;
  out.height = image.height;
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  // A stride of 0 lets libpng use the natural row length; the image is freed explicitly on each
  // failure path.
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return out;
}
