#pragma once
// Pictures made on the spot with the image libraries themselves, for decoder, cache and benchmark runs.
// Header-only so that benchmarks, which do not link the test support library, can use it too.
#include <gif_lib.h>
#include <png.h>
#include <webp/encode.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/rgba_image.hpp"

namespace test_images {

// A smooth colour field with an alpha ramp from left (opaque) to right (half transparent).
inline RgbaImage gradient(uint32_t width, uint32_t height, bool with_alpha = false) {
  RgbaImage image{width, height, std::vector<uint8_t>(size_t{width} * height * 4)};
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      uint8_t* p = &image.pixels[(size_t{y} * width + x) * 4];
      p[0] = static_cast<uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
      p[1] = static_cast<uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
      p[2] = 96;
      p[3] = with_alpha ? static_cast<uint8_t>(255 - x * 127 / (width > 1 ? width - 1 : 1)) : 255;
    }
  }
  return image;
}

inline RgbaImage solid(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  RgbaImage image{width, height, {}};
  image.pixels.reserve(size_t{width} * height * 4);
  for (size_t i = 0; i < size_t{width} * height; ++i) image.pixels.insert(image.pixels.end(), {r, g, b, a});
  return image;
}

inline std::string png(const RgbaImage& image) {
  png_image info{};
  info.version = PNG_IMAGE_VERSION;
  info.width = image.width;
  info.height = image.height;
  info.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&info, nullptr, &size, 0, image.pixels.data(), 0, nullptr);
  std::string out(size, '\0');
  png_image_write_to_memory(&info, out.data(), &size, 0, image.pixels.data(), 0, nullptr);
  out.resize(size);
  return out;
}

inline std::string jpeg(const RgbaImage& image, bool progressive = false, int quality = 90) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = image.width;
  cinfo.image_height = image.height;
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(&image.pixels[size_t{cinfo.next_scanline} * image.width * 4]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string out(reinterpret_cast<char*>(buffer), size);
  free(buffer);
  return out;
}

// A paletted GIF of `indices` (row after row) with the given colours; `transparent` < 0 for none.
inline std::string gif(uint32_t width, uint32_t height, const std::vector<uint8_t>& indices,
                       const std::vector<GifColorType>& colors, int transparent = -1, bool interlace = false) {
  std::string out;
  int error = 0;
  GifFileType* file = EGifOpen(&out, [](GifFileType* f, const GifByteType* data, int length) {
    static_cast<std::string*>(f->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
  }, &error);
  EGifSetGifVersion(file, true);
  int map_size = 2;
  while (map_size < static_cast<int>(colors.size())) map_size *= 2;
  std::vector<GifColorType> padded = colors;
  padded.resize(map_size, GifColorType{0, 0, 0});
  ColorMapObject* map = GifMakeMapObject(map_size, padded.data());
  EGifPutScreenDesc(file, static_cast<int>(width), static_cast<int>(height), 8, 0, map);
  if (transparent >= 0) {
    GifByteType control[4] = {1, 0, 0, static_cast<GifByteType>(transparent)};
    EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, 4, control);
  }
  EGifPutImageDesc(file, 0, 0, static_cast<int>(width), static_cast<int>(height), interlace, nullptr);
  std::vector<GifPixelType> row(width);
  auto put_row = [&](uint32_t y) {
    std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(size_t{y} * width), width, row.begin());
    EGifPutLine(file, row.data(), static_cast<int>(width));
  };
  if (interlace) {
    const uint32_t starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (uint32_t y = starts[pass]; y < height; y += steps[pass]) put_row(y);
  } else {
    for (uint32_t y = 0; y < height; ++y) put_row(y);
  }
  EGifCloseFile(file, &error);
  GifFreeMapObject(map);
  return out;
}

inline std::string webp_lossless(const RgbaImage& image) {
  uint8_t* output = nullptr;
  const size_t size = WebPEncodeLosslessRGBA(image.pixels.data(), static_cast<int>(image.width),
                                             static_cast<int>(image.height), static_cast<int>(image.width * 4), &output);
  std::string out(reinterpret_cast<char*>(output), size);
  WebPFree(output);
  return out;
}

// Lossy colour with a separate alpha chunk (the extended container), like the brand logo.
inline std::string webp_lossy(const RgbaImage& image, float quality = 80) {
  uint8_t* output = nullptr;
  const size_t size = WebPEncodeRGBA(image.pixels.data(), static_cast<int>(image.width),
                                     static_cast<int>(image.height), static_cast<int>(image.width * 4), quality, &output);
  std::string out(reinterpret_cast<char*>(output), size);
  WebPFree(output);
  return out;
}

// Rewrites the size in a PNG's IHDR chunk, checksum included, so that only the pixel data disagrees.
inline std::string with_png_size(std::string png, uint32_t width, uint32_t height) {
  auto put = [&](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(value >> (24 - 8 * i));
  };
  put(16, width);
  put(20, height);
  put(29, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
  return png;
}

inline std::span<const unsigned char> bytes_of(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

}  // namespace test_images
