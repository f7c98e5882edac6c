#pragma once
// Decoded pixels, 4 bytes a pixel (R, G, B, A), row after row from the top.
#include <cstdint>
#include <vector>

struct RgbaImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;
};
