/*
 * Exercises the image decoder: format guessing, header probing, full decoding to straight RGBA,
 * decoding reduced for a box, and the built-in brand pictures. The helpers at the top forge
 * hostile inputs by rewriting header bytes of images built by test_images: the JPEG SOF0 size, the
 * GIF logical screen size and the first GIF image descriptor. format_cases pairs each encoder with
 * its expected format and a per-channel tolerance, so several tests loop over the same encoders.
 * Every refusal is checked as an empty optional, never as an exception.
 */
#include "images/image_decode.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "images/brand_images.hpp"
#include "images/image_shrink.hpp"
#include "support/test_images.hpp"

using test_images::bytes_of;

namespace {

// Passes only the bytes, so the default pixel budget applies; the budget test calls decode_image
// directly to give a smaller one.
std::optional<RgbaImage> decode(const std::string& bytes) { return decode_image(bytes_of(bytes)); }

// Walks a's bytes only, so b must be at least as long; callers assert equal dimensions first.
// Example: a byte of 200 against 188 gives 12, exactly the JPEG tolerance.
int max_channel_difference(const RgbaImage& a, const RgbaImage& b) {
  int worst = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) worst = std::max(worst, std::abs(int{a.pixels[i]} - int{b.pixels[i]}));
  return worst;
}

// Rewrites the size in the first FF C0 (baseline SOF0) segment; a progressive JPEG has no such
// marker and comes back unchanged.
std::string jpeg_claiming(std::string jpeg, uint16_t width, uint16_t height) {
  const size_t sof = jpeg.find("\xff\xc0");
  if (sof == std::string::npos) return jpeg;
  // After the marker come two length bytes and one precision byte, then height and width as
  // big-endian 16-bit values, hence offsets 5 to 8; 40000 is 0x9C40, so the bytes are 0x9C then
  // 0x40.
  jpeg[sof + 5] = static_cast<char>(height >> 8);
  jpeg[sof + 6] = static_cast<char>(height);
  jpeg[sof + 7] = static_cast<char>(width >> 8);
  jpeg[sof + 8] = static_cast<char>(width);
  return jpeg;
}

std::string gif_claiming(std::string gif, uint16_t width, uint16_t height) {
  // After the six-byte signature, the logical screen width and height are little-endian 16-bit
  // values at bytes 6 to 9; nothing checks the length first.
  gif[6] = static_cast<char>(width);
  gif[7] = static_cast<char>(width >> 8);
  gif[8] = static_cast<char>(height);
  gif[9] = static_cast<char>(height >> 8);
  return gif;
}

// The first image descriptor of a GIF written by test_images::gif (no extension before it) placed and
// sized as given; its pixel data stays that of the original frame.
std::string gif_with_frame(std::string gif, uint16_t left, uint16_t top, uint16_t width, uint16_t height) {
  const auto packed = static_cast<uint8_t>(gif[10]);
  // Thirteen bytes of signature and screen descriptor, then a global colour table when bit 0x80 is
  // set, holding 2^(N+1) three-byte entries for low bits N. For N = 1 that is 3 << 2 = 12 bytes,
  // so the descriptor starts at 25.
  const size_t at = 13 + ((packed & 0x80) ? 3u << ((packed & 7) + 1) : 0);
  // An empty result means the byte there is not the ',' image separator or the file is too short;
  // the frame test asserts non-empty before relying on it.
  if (gif.size() < at + 10 || gif[at] != ',') return {};
  const uint16_t fields[] = {left, top, width, height};
  for (size_t i = 0; i < 4; ++i) {
    // Each field is written low byte first, in the order the descriptor holds them: left, top,
    // width, height.
    gif[at + 1 + 2 * i] = static_cast<char>(fields[i]);
    gif[at + 2 + 2 * i] = static_cast<char>(fields[i] >> 8);
  }
  return gif;
}

std::string small_gif() {
  std::vector<uint8_t> indices(16 * 16);
  // Indices cycle 0, 1, 2 across the pixels, and no transparent index is passed.
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i % 3);
  return test_images::gif(16, 16, indices, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}});
}

// One encoder under test: its name for SCOPED_TRACE, the format guess_image_format must report,
// and how far lossy output may drift.
struct FormatCase {
  const char* name;
  std::function<std::string(const RgbaImage&)> encode;
  ImageFormat format;
  int tolerance;  // per channel, against the source pixels
};

const std::vector<FormatCase>& format_cases() {
  // Built once on first use; the lossless formats get tolerance 0 and the lossy ones a bound
  // matching their quality 95.
  static const std::vector<FormatCase> cases = {
      {"png", [](const RgbaImage& i) { return test_images::png(i); }, ImageFormat::Png, 0},
      {"jpeg", [](const RgbaImage& i) { return test_images::jpeg(i, false, 95); }, ImageFormat::Jpeg, 12},
      {"progressive jpeg", [](const RgbaImage& i) { return test_images::jpeg(i, true, 95); }, ImageFormat::Jpeg, 12},
      {"lossless webp with alpha", [](const RgbaImage& i) { return test_images::webp_lossless(i); }, ImageFormat::WebP, 0},
      {"lossy webp with alpha", [](const RgbaImage& i) { return test_images::webp_lossy(i, 95); }, ImageFormat::WebP, 24},
  };
  return cases;
}

}  // namespace

// Odd sizes (97×61) keep row padding or block-alignment mistakes from cancelling out.
TEST(ImageDecode, EachFormatDecodesToStraightRgba) {
  for (const FormatCase& c : format_cases()) {
    SCOPED_TRACE(c.name);
    // JPEG carries no alpha, so its source is opaque; a translucent source would fail on alpha
    // alone.
    const bool alpha = c.format != ImageFormat::Jpeg;
    const RgbaImage source = test_images::gradient(97, 61, alpha);
    const std::string bytes = c.encode(source);
    EXPECT_EQ(guess_image_format(bytes_of(bytes)), c.format);
    auto header = probe_image(bytes_of(bytes));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, 97u);
    EXPECT_EQ(header->height, 61u);
    auto image = decode(bytes);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 97u);
    ASSERT_EQ(image->height, 61u);
    // 97 × 61 × 4 = 23668 bytes: four bytes a pixel with no row padding.
    ASSERT_EQ(image->pixels.size(), size_t{97} * 61 * 4);
    EXPECT_LE(max_channel_difference(*image, source), c.tolerance);
  }
}

TEST(ImageDecode, DecodingForABoxTakesTheDecodersReducedSizesAndFitsTheSame) {
  // A poster much larger than the box: each format, fitted afterwards, gives what the full-size decode
  // fitted gives, within the format's own loss; JPEG comes by eighths, still WebP at the fitted size.
  const RgbaImage source = test_images::gradient(1000, 1500, true);
  // PNG has no reduced decode. 250×375 is 2/8 of the source, while 1/8 would give 125×188, below
  // the 213×320 fit. WebP lands directly on the fitted size.
  const std::map<std::string, std::pair<uint32_t, uint32_t>> decoded_sizes = {
      {"png", {1000, 1500}},  {"jpeg", {250, 375}}, {"progressive jpeg", {250, 375}},
      {"lossless webp with alpha", {213, 320}}, {"lossy webp with alpha", {213, 320}}};
  for (const FormatCase& c : format_cases()) {
    SCOPED_TRACE(c.name);
    const std::string bytes = c.encode(source);
    auto reduced = decode_image_for_box(bytes_of(bytes), kPosterBox);
    ASSERT_TRUE(reduced);
    EXPECT_EQ(std::pair(reduced->width, reduced->height), decoded_sizes.at(c.name));
    const RgbaImage fitted = fit_into_box(std::move(*reduced), kPosterBox);
    // The reference: a full-size decode fitted the same way.
    const RgbaImage full = fit_into_box(*decode(bytes), kPosterBox);
    ASSERT_EQ(std::pair(fitted.width, fitted.height), std::pair(213u, 320u));
    EXPECT_LE(max_channel_difference(fitted, full), 6);
  }
  // A picture that fits already, and bytes that are no picture.
  const std::string small = test_images::jpeg(test_images::gradient(97, 61), false, 95);
  // A picture already inside the box must come out byte for byte as the plain decode.
  EXPECT_EQ(decode_image_for_box(bytes_of(small), kPosterBox)->pixels, decode(small)->pixels);
  EXPECT_FALSE(decode_image_for_box(bytes_of(small.substr(0, 200)), kPosterBox));
  EXPECT_FALSE(decode_image_for_box(bytes_of(std::string("not a picture")), kPosterBox));
}

TEST(ImageDecode, GifGivesItsFirstFrameWithTransparency) {
  // Index 2 is transparent; the rows are written interlaced.
  std::vector<uint8_t> indices(8 * 10);
  // Each row holds one index, row y using y % 3, so every third row is fully transparent.
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>((i / 8) % 3);
  for (bool interlace : {false, true}) {
    // The argument 2 names the transparent index; both row orders must give the same rows.
    const std::string bytes = test_images::gif(8, 10, indices, {{255, 0, 0}, {0, 0, 255}, {9, 9, 9}}, 2, interlace);
    auto image = decode(bytes);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 8u);
    ASSERT_EQ(image->height, 10u);
    for (uint32_t y = 0; y < 10; ++y) {
      const uint8_t* p = &image->pixels[size_t{y} * 8 * 4];
      switch (y % 3) {
        case 0: EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{255, 0, 0, 255})) << y; break;
        case 1: EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{0, 0, 255, 255})) << y; break;
        // Only alpha is checked here, because the colour stored under a transparent pixel is not
        // part of what this test requires.
        default: EXPECT_EQ(p[3], 0) << y;
      }
    }
  }
}

TEST(ImageDecode, BrokenOrForeignBytesGiveNothing) {
  const RgbaImage source = test_images::gradient(64, 48);
  const std::string png = test_images::png(source);
  const std::string jpeg = test_images::jpeg(source);
  const std::string progressive = test_images::jpeg(source, true);
  const std::string webp = test_images::webp_lossy(test_images::gradient(64, 48, true));
  const std::string gif = small_gif();
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Each input is either a recognisable format cut short, a header contradicting its data, or no
  // image at all; all must give nothing.
  const Case cases[] = {
      {"empty", ""},
      {"html", "<!DOCTYPE html><html><body>Not found</body></html>"},
      {"png signature only", png.substr(0, 8)},
      {"truncated png", png.substr(0, png.size() / 2)},
      {"truncated jpeg", jpeg.substr(0, jpeg.size() / 2)},
      {"truncated progressive jpeg", progressive.substr(0, progressive.size() / 2)},
      {"truncated webp", webp.substr(0, webp.size() / 2)},
      {"truncated gif", gif.substr(0, gif.size() / 2)},
      {"png whose header claims more pixels than it holds", test_images::with_png_size(png, 640, 480)},
      {"riff that is no webp", std::string("RIFF\x10\0\0\0WAVEfmt ", 16)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(decode(c.bytes)) << c.name;
  }
}

TEST(ImageDecode, HugeAnnouncedSizeIsRefusedFromTheHeader) {
  const RgbaImage source = test_images::gradient(16, 16);
  // 40000 × 40000 is 1.6 billion pixels, yet the data behind each header is a 16×16 image;
  // refusing it proves the check comes from the header and not from running out of data.
  const std::string claims[] = {
      test_images::with_png_size(test_images::png(source), 40000, 40000),
      jpeg_claiming(test_images::jpeg(source), 40000, 40000),
      gif_claiming(small_gif(), 40000, 40000),
  };
  for (const std::string& bytes : claims) {
    auto header = probe_image(bytes_of(bytes));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, 40000u);
    EXPECT_EQ(header->height, 40000u);
    EXPECT_GT(uint64_t{header->width} * header->height, kDecodePixelLimit);
    EXPECT_FALSE(decode(bytes));
  }
  // Within the default budget but above a caller's smaller one.
  const std::string png = test_images::png(test_images::gradient(300, 200));
  // Budget 59999 refuses a 60000-pixel image and 60000 admits it, so the limit is inclusive.
  EXPECT_FALSE(decode_image(bytes_of(png), 300 * 200 - 1));
  EXPECT_TRUE(decode_image(bytes_of(png), 300 * 200));
}

TEST(ImageDecode, GifFrameOutsideItsCanvasIsRefusedBeforeItsRowsAreRead) {
  const std::string gif = small_gif();  // a 16×16 canvas and frame
  ASSERT_FALSE(gif_with_frame(gif, 0, 0, 16, 16).empty());
  // The unaltered frame decodes, so each refusal below comes from geometry alone.
  ASSERT_TRUE(decode(gif_with_frame(gif, 0, 0, 16, 16)));
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      // The whole frame's pixel data is there: reading its rows would give a picture.
      {"frame larger than a 1×1 canvas", gif_claiming(gif, 1, 1)},
      {"frame wider than the canvas", gif_claiming(gif, 8, 16)},
      {"frame moved past the right edge", gif_with_frame(gif, 1, 0, 16, 16)},
      {"frame moved past the bottom edge", gif_with_frame(gif, 0, 9, 16, 16)},
      // The decompression bomb's shape: a tiny canvas announcing a 65535×65535 frame.
      {"65535×65535 frame in a 1×1 canvas", gif_claiming(gif_with_frame(gif, 0, 0, 65535, 65535), 1, 1)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(decode(c.bytes)) << c.name;
  }
}

TEST(ImageDecode, ProgressiveJpegReportsItsCoefficientMemory) {
  const RgbaImage source = test_images::gradient(100, 100);
  auto baseline = probe_image(bytes_of(test_images::jpeg(source)));
  auto progressive = probe_image(bytes_of(test_images::jpeg(source, true)));
  ASSERT_TRUE(baseline && progressive);
  // Baseline needs only the RGBA output, 100 × 100 × 4 = 40000 bytes; progressive adds memory for
  // coefficients held across scans.
  EXPECT_EQ(baseline->working_bytes, 100u * 100 * 4);
  EXPECT_GT(progressive->working_bytes, baseline->working_bytes);
}

TEST(BrandImages, BuiltInPicturesDecode) {
  auto icon = window_icon();
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width, 180u);
  EXPECT_EQ(icon->height, 180u);
  EXPECT_EQ(icon->pixels.size(), size_t{180} * 180 * 4);

  std::vector<std::string> labels;
  // The upload callback records each label and returns the width as the texture name; the release
  // callback does nothing.
  TextureStore textures(TextureBackend{
      [&](const RgbaImage& image, std::string_view label) -> uint64_t {
        labels.emplace_back(label);
        return image.width;  // distinct names: the logo is 512 wide, the icon 180
      },
      [](uint64_t) {}});
  BrandTextures brand = load_brand_textures(textures);
  ASSERT_TRUE(brand.logo && brand.icon);
  EXPECT_EQ(brand.logo->width, 512u);
  EXPECT_EQ(brand.logo->height, 463u);
  EXPECT_EQ(brand.icon->width, 180u);
  // The labels also pin the order: logo first, then icon.
  EXPECT_EQ(labels, (std::vector<std::string>{"brand-logo", "brand-icon"}));
}
