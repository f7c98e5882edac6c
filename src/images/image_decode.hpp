#pragma once
// Web pictures (PNG, JPEG, GIF, WebP) to 8-bit straight-alpha RGBA. The format is guessed from the first
// bytes; the size announced by the header is checked against a pixel budget before any pixel buffer is
// allocated, so a small file that claims a huge picture costs nothing.
#include <cstdint>
#include <optional>
#include <span>

#include "platform/rgba_image.hpp"

enum class ImageFormat { Png, Jpeg, Gif, WebP };

// 512 MiB of decoded RGBA pixels at most.
inline constexpr uint64_t kDecodeByteLimit = 536870912;
inline constexpr uint64_t kDecodePixelLimit = kDecodeByteLimit / 4;

struct ImageHeader {
  ImageFormat format = ImageFormat::Png;
  uint32_t width = 0;
  uint32_t height = 0;
  // Memory the decoder needs at the peak: the RGBA buffer plus its own working buffers.
  uint64_t working_bytes = 0;
};

std::optional<ImageFormat> guess_image_format(std::span<const unsigned char> bytes);

// Reads only the header. None when the format is unknown or the header is unreadable.
std::optional<ImageHeader> probe_image(std::span<const unsigned char> bytes);

// None when the format is unknown, the picture announces more than `max_pixels`, or decoding fails.
// An animated GIF or WebP gives its first frame.
std::optional<RgbaImage> decode_image(std::span<const unsigned char> bytes,
                                      uint64_t max_pixels = kDecodePixelLimit);

// The same for a picture that is then fitted into `box` x `box`: a format that decodes to a smaller
// size directly does so, no smaller than the fitted size in either side (JPEG by eighths, so a little
// larger; a still WebP exactly at that size). Other formats, and pictures that fit already, come at full
// size. Fitting the result gives the fitted size.
std::optional<RgbaImage> decode_image_for_box(std::span<const unsigned char> bytes, uint32_t box,
                                              uint64_t max_pixels = kDecodePixelLimit);
