#pragma once
// The program's own pictures: the brand logo and icon as textures, and the window icon.
#include <optional>

#include "platform/rgba_image.hpp"
#include "platform/texture.hpp"

struct BrandTextures {
  TextureHandle logo;  // none when the built-in logo does not decode
  TextureHandle icon;
};

// GUI thread, with the GL context current when `textures` uploads to GL.
BrandTextures load_brand_textures(TextureStore& textures);

// The built-in 180 x 180 icon as straight-alpha RGBA; none when it does not decode.
std::optional<RgbaImage> window_icon();
