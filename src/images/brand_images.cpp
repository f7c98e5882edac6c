/*
 * Decodes the embedded logo and icon and uploads each one as a labelled texture. A picture that
 * fails to decode leaves a null handle instead of failing the whole load.
 */
#include "images/brand_images.hpp"

#include "images/image_decode.hpp"
#include "platform/embedded.hpp"

namespace {

TextureHandle upload_decoded(TextureStore& textures, std::span<const unsigned char> bytes, std::string_view label) {
  auto image = decode_image(bytes);
  if (!image) return nullptr;
  return textures.upload(*image, label);
}

}  // namespace

BrandTextures load_brand_textures(TextureStore& textures) {
  BrandTextures brand;
  brand.logo = upload_decoded(textures, embedded::logo_webp(), "brand-logo");
  brand.icon = upload_decoded(textures, embedded::icon_png(), "brand-icon");
  return brand;
}

// Decodes the embedded bytes again and does not go through any TextureStore.
std::optional<RgbaImage> window_icon() { return decode_image(embedded::icon_png()); }
