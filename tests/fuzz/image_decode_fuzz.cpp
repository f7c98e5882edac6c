// Picture bytes from the web through the decoders and the shrink, as the image threads run them.
#include <cstddef>
#include <cstdint>

#include "images/image_decode.hpp"
#include "images/image_shrink.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A smaller pixel budget than the program's keeps each run fast; the refusal path is the same.
  constexpr uint64_t kFuzzPixelLimit = 4u << 20;
  auto image = decode_image({data, size}, kFuzzPixelLimit);
  if (image) {
    if (image->pixels.size() != size_t{image->width} * image->height * 4) __builtin_trap();
    RgbaImage fitted = fit_into_box(std::move(*image), kPosterBox);
    if (fitted.width > kPosterBox || fitted.height > kPosterBox) __builtin_trap();
  }
  return 0;
}
