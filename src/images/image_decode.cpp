/*
 * Works out which of four formats the bytes hold from their leading signature, reads only that
 * format's header to learn the size and the working memory needed, and decodes to RGBA only after
 * the announced pixel count passes the budget. decode_image and decode_image_for_box both go
 * probe_image, then budget check, then the per-format decoder. The box variant lets libjpeg scale
 * by eighths, or libwebp scale a still picture exactly, when the picture must shrink; otherwise it
 * falls back to a full decode. JPEG errors longjmp back into short helpers that only touch a
 * caller-owned JpegSession. GIF and animated WebP give their first frame.
 */
#include "images/image_decode.hpp"

#include <gif_lib.h>
#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "images/image_shrink.hpp"
#include "images/png_decode.hpp"

namespace {

// The length test comes first, so a short buffer yields false instead of a read past its end; `at`
// lets the tags at offset 8 (WebP) and 12 (PNG) be checked.
bool starts_with(std::span<const unsigned char> bytes, std::string_view magic, size_t at = 0) {
  return bytes.size() >= at + magic.size() && std::memcmp(bytes.data() + at, magic.data(), magic.size()) == 0;
}

// Big-endian order, as PNG stores the IHDR width and height.
uint32_t read_be32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Little-endian order, as GIF stores its logical screen size; widened to uint32_t so it feeds
// make_header directly.
uint32_t read_le16(const unsigned char* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8); }

// Widening before the multiply means the product of two 32-bit sides always fits.
uint64_t pixel_count(uint32_t width, uint32_t height) { return uint64_t{width} * height; }

// A zero side rejects the header. working_bytes is width × height × 4 for the RGBA buffer plus the
// decoder's extra; 100 × 50 with no extra gives 20000.
std::optional<ImageHeader> make_header(ImageFormat format, uint32_t width, uint32_t height, uint64_t extra_bytes = 0) {
  if (width == 0 || height == 0) return std::nullopt;
  return ImageHeader{format, width, height, pixel_count(width, height) * 4 + extra_bytes};
}

// ---- JPEG (libjpeg-turbo). Its errors longjmp back into the small functions that called setjmp; those
// functions keep every C++ object in the caller-owned session, so no destructor is skipped.

struct JpegErrors {
  // Must stay the first member: cinfo->err points here, and jpeg_fail reinterprets that pointer as
  // the whole JpegErrors to reach `jump`.
  jpeg_error_mgr manager;
  // Set by whichever helper most recently called setjmp on this session.
  std::jmp_buf jump;
};

// Installed as error_exit so a fatal libjpeg error returns nonzero from the last setjmp, making
// that helper return false.
[[noreturn]] void jpeg_fail(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1); }

// A negative level is a warning; trace messages and other warnings fall through and are ignored.
void jpeg_message(j_common_ptr cinfo, int level) {
  // A file that ends early is filled with grey by the decoder: treat it as broken instead.
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) jpeg_fail(cinfo);
}

// Replaces the default printer so no libjpeg message is written out.
void jpeg_quiet(j_common_ptr) {}

// Holds everything a longjmp could cross: the decompressor, its error manager and the output
// image. `created` records whether jpeg_create_decompress ran, so the destructor only destroys an
// initialised struct. Copying is deleted because cinfo.err points into this object's own `errors`.
struct JpegSession {
  jpeg_decompress_struct cinfo{};
  JpegErrors errors{};
  bool created = false;
  RgbaImage image;

  // The hooks are set before jpeg_create_decompress, which can itself raise an error.
  JpegSession() {
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpeg_fail;
    errors.manager.emit_message = jpeg_message;
    errors.manager.output_message = jpeg_quiet;
  }
  ~JpegSession() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
  JpegSession(const JpegSession&) = delete;
  JpegSession& operator=(const JpegSession&) = delete;
};

bool jpeg_read_header_into(JpegSession& session, std::span<const unsigned char> bytes) {
  // setjmp precedes create, so a failure in create or header reading returns false; if create
  // fails, `created` stays false.
  if (setjmp(session.errors.jump)) return false;
  jpeg_create_decompress(&session.cinfo);
  session.created = true;
  // The decoder's own buffers (a progressive file keeps every coefficient) stay within the limit too.
  session.cinfo.mem->max_memory_to_use = static_cast<long>(kDecodeByteLimit);
  // The source reads straight from `bytes`, which must stay alive for every later read on this
  // session.
  jpeg_mem_src(&session.cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  // With TRUE an image is required; a tables-only stream returns a different code and counts as
  // failure.
  return jpeg_read_header(&session.cinfo, TRUE) == JPEG_HEADER_OK;
}

// YCCK is converted by libjpeg to CMYK on output, so both take the CMYK path.
bool is_cmyk(const jpeg_decompress_struct& cinfo) {
  return cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
}

// CMYK output has four ink channels for cmyk_to_rgba to convert later; other colour spaces go
// straight to RGBA. Any other component count is refused. Each scanline is written directly at its
// row offset (stride width × 4); the pixel vector lives in the session, so an error jump skips no
// destructor.
bool jpeg_read_pixels(JpegSession& session) {
  if (setjmp(session.errors.jump)) return false;
  jpeg_decompress_struct& cinfo = session.cinfo;
  cinfo.out_color_space = is_cmyk(cinfo) ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != 4) return false;
  session.image.width = cinfo.output_width;
  session.image.height = cinfo.output_height;
  session.image.pixels.resize(pixel_count(cinfo.output_width, cinfo.output_height) * 4);
  const size_t stride = size_t{cinfo.output_width} * 4;
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = session.image.pixels.data() + stride * cinfo.output_scanline;
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

// Adobe writes CMYK inverted (0 = full ink); others write it plain.
void cmyk_to_rgba(RgbaImage& image, bool inverted) {
  // `i + 3 < size` stops before a trailing partial pixel.
  for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    uint8_t* p = &image.pixels[i];
    // After this step each value is the light left, 255 meaning no ink, whichever convention the
    // file used.
    unsigned c = inverted ? p[0] : 255u - p[0];
    unsigned m = inverted ? p[1] : 255u - p[1];
    unsigned y = inverted ? p[2] : 255u - p[2];
    unsigned k = inverted ? p[3] : 255u - p[3];
    // Light times black light, rounded: c = 255, k = 128 gives (32640 + 127) / 255 = 128.
    p[0] = static_cast<uint8_t>((c * k + 127) / 255);
    p[1] = static_cast<uint8_t>((m * k + 127) / 255);
    p[2] = static_cast<uint8_t>((y * k + 127) / 255);
    p[3] = 255;
  }
}

// A progressive file keeps every DCT coefficient, 2 bytes per pixel per component, until the end.
// For 1000 × 1000 with 3 components that adds 6,000,000 bytes to the 4,000,000 of RGBA.
std::optional<ImageHeader> probe_jpeg(std::span<const unsigned char> bytes) {
  JpegSession session;
  if (!jpeg_read_header_into(session, bytes)) return std::nullopt;
  const jpeg_decompress_struct& cinfo = session.cinfo;
  uint64_t coefficients = 0;
  // num_components is the component count in the file, not in the output.
  if (cinfo.progressive_mode) coefficients = pixel_count(cinfo.image_width, cinfo.image_height) * 2 * cinfo.num_components;
  return make_header(ImageFormat::Jpeg, cinfo.image_width, cinfo.image_height, coefficients);
}

// The strongest reduction of the decoder (scale_num / 8) whose output still covers `target`.
bool jpeg_scale_to_cover(jpeg_decompress_struct& cinfo, PixelSize target) {
  // jpeg_calc_output_dimensions can raise an error, so this helper sets its own jump; only cinfo
  // is passed, hence the cast back to JpegErrors.
  if (setjmp(reinterpret_cast<JpegErrors*>(cinfo.err)->jump)) return false;
  // Set before calc_output_dimensions, which derives output_components from the colour space.
  cinfo.out_color_space = is_cmyk(cinfo) ? JCS_CMYK : JCS_EXT_RGBA;
  cinfo.scale_denom = 8;
  // Tries 1/8, 2/8, … and stops at the first that covers both sides: 4000 × 3000 for 320 × 240
  // stops at 1/8, giving 500 × 375. If none covers before 8/8, the loop leaves full size.
  for (unsigned eighths = 1; eighths <= 8; ++eighths) {
    cinfo.scale_num = eighths;
    jpeg_calc_output_dimensions(&cinfo);
    if (cinfo.output_width >= target.width && cinfo.output_height >= target.height) return true;
  }
  return true;
}

std::optional<RgbaImage> decode_jpeg(std::span<const unsigned char> bytes, uint64_t max_pixels,
                                     std::optional<PixelSize> cover = std::nullopt) {
  JpegSession session;
  if (!jpeg_read_header_into(session, bytes)) return std::nullopt;
  // The budget is checked against the full size even when scaling, since that is what the header
  // announced.
  if (pixel_count(session.cinfo.image_width, session.cinfo.image_height) > max_pixels) return std::nullopt;
  if (cover && !jpeg_scale_to_cover(session.cinfo, *cover)) return std::nullopt;
  // Both flags are read from the header before decompression starts.
  const bool cmyk = is_cmyk(session.cinfo);
  const bool inverted = session.cinfo.saw_Adobe_marker;
  if (!jpeg_read_pixels(session)) return std::nullopt;
  if (cmyk) cmyk_to_rgba(session.image, inverted);
  // Moving out of the session avoids copying the pixel buffer; the session then destroys only the
  // decompressor.
  return std::move(session.image);
}

// ---- GIF (giflib): the first frame, placed on its logical screen, transparent around it.

struct GifSource {
  // The whole file; `offset` counts the bytes giflib has consumed so far.
  std::span<const unsigned char> bytes;
  size_t offset = 0;
};

int gif_read(GifFileType* gif, GifByteType* out, int wanted) {
  auto* source = static_cast<GifSource*>(gif->UserData);
  // Clamps to what is left, with a negative request treated as 0; a short count is returned as is.
  const size_t count = std::min(static_cast<size_t>(std::max(wanted, 0)), source->bytes.size() - source->offset);
  std::memcpy(out, source->bytes.data() + source->offset, count);
  source->offset += count;
  return static_cast<int>(count);
}

// Lets unique_ptr close and free the giflib handle; the close error code is discarded.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

// Reads records up to the first image descriptor, noting the transparent index of its control block.
bool gif_seek_first_image(GifFileType* gif, int& transparent) {
  // A later graphics control block overwrites the transparent index of an earlier one. Records
  // other than extensions, images and the terminator are skipped.
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) != GIF_OK) return false;
    if (type == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(gif) == GIF_OK;
    if (type == TERMINATE_RECORD_TYPE) return false;
    if (type != EXTENSION_RECORD_TYPE) continue;
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
    // block[0] is the sub-block length; bit 0 of block[1] flags transparency, and block[4] holds
    // the index.
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) transparent = (block[1] & 1) ? block[4] : -1;
    // Every remaining sub-block must be drained, or the next record type would be read from the
    // middle of this extension.
    while (block) {
      if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    }
  }
}

// The canvas is the logical screen, or the frame's size when the screen gives none. The frame must
// lie inside it and within the budget. The canvas starts zeroed, so pixels around the frame,
// transparent ones and out-of-palette ones stay transparent black.
std::optional<RgbaImage> decode_gif(std::span<const unsigned char> bytes, uint64_t max_pixels) {
  GifSource source{bytes};
  int error = 0;
  GifFile gif(DGifOpen(&source, gif_read, &error));
  if (!gif) return std::nullopt;
  int transparent = -1;
  if (!gif_seek_first_image(gif.get(), transparent)) return std::nullopt;
  const GifImageDesc& frame = gif->Image;
  // A frame's local colour map takes precedence over the global one.
  const ColorMapObject* colors = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!colors || frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0) return std::nullopt;
  uint32_t width = gif->SWidth > 0 ? static_cast<uint32_t>(gif->SWidth) : static_cast<uint32_t>(frame.Width);
  uint32_t height = gif->SHeight > 0 ? static_cast<uint32_t>(gif->SHeight) : static_cast<uint32_t>(frame.Height);
  if (pixel_count(width, height) > max_pixels) return std::nullopt;
  // The frame's rows are decoded whole, so a frame far larger than a small canvas would cost its full
  // size in time: a frame over the budget or reaching past the canvas is refused before any row is read.
  if (pixel_count(static_cast<uint32_t>(frame.Width), static_cast<uint32_t>(frame.Height)) > max_pixels ||
      int64_t{frame.Left} + frame.Width > int64_t{width} || int64_t{frame.Top} + frame.Height > int64_t{height}) {
    return std::nullopt;
  }

  RgbaImage image{width, height, std::vector<uint8_t>(pixel_count(width, height) * 4, 0)};
  std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
  auto put_line = [&](int row) {
    const size_t y = static_cast<size_t>(frame.Top) + static_cast<size_t>(row);
    for (int x = 0; x < frame.Width; ++x) {
      const size_t cx = static_cast<size_t>(frame.Left) + static_cast<size_t>(x);
      const int index = line[static_cast<size_t>(x)];
      // Indices beyond the palette are skipped, so Colors is never read past its count.
      if (index == transparent || index >= colors->ColorCount) continue;
      uint8_t* p = &image.pixels[(y * width + cx) * 4];
      const GifColorType& c = colors->Colors[index];
      p[0] = c.Red;
      p[1] = c.Green;
      p[2] = c.Blue;
      p[3] = 255;
    }
  };
  // Interlaced rows arrive in four passes: every 8th from 0, every 8th from 4, every 4th from 2,
  // every 2nd from 1. A 10-row frame reads 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
  if (frame.Interlace) {
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      for (int row = kStart[pass]; row < frame.Height; row += kStep[pass]) {
        if (DGifGetLine(gif.get(), line.data(), frame.Width) != GIF_OK) return std::nullopt;
        put_line(row);
      }
    }
  } else {
    for (int row = 0; row < frame.Height; ++row) {
      if (DGifGetLine(gif.get(), line.data(), frame.Width) != GIF_OK) return std::nullopt;
      put_line(row);
    }
  }
  return image;
}

std::optional<ImageHeader> probe_gif(std::span<const unsigned char> bytes) {
  // After the 6-byte signature, bytes 6–9 hold the screen width and height.
  if (bytes.size() < 10) return std::nullopt;
  return make_header(ImageFormat::Gif, read_le16(&bytes[6]), read_le16(&bytes[8]));
}

// ---- WebP (libwebp); an animation gives its first frame through the demuxer.

std::optional<ImageHeader> probe_webp(std::span<const unsigned char> bytes) {
  WebPBitstreamFeatures features;
  // Only the header is parsed here.
  if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) return std::nullopt;
  if (features.width <= 0 || features.height <= 0) return std::nullopt;
  const auto width = static_cast<uint32_t>(features.width);
  const auto height = static_cast<uint32_t>(features.height);
  // The animation decoder keeps a second canvas for blending.
  const uint64_t extra = features.has_animation ? pixel_count(width, height) * 4 : 0;
  return make_header(ImageFormat::WebP, width, height, extra);
}

std::optional<RgbaImage> decode_webp_animation(std::span<const unsigned char> bytes, uint64_t max_pixels) {
  WebPAnimDecoderOptions options;
  // The decoder is single-threaded and outputs RGBA to match RgbaImage.
  if (!WebPAnimDecoderOptionsInit(&options)) return std::nullopt;
  options.color_mode = MODE_RGBA;
  options.use_threads = 0;
  WebPData data{bytes.data(), bytes.size()};
  std::unique_ptr<WebPAnimDecoder, decltype(&WebPAnimDecoderDelete)> decoder(WebPAnimDecoderNew(&data, &options),
                                                                            &WebPAnimDecoderDelete);
  if (!decoder) return std::nullopt;
  WebPAnimInfo info;
  if (!WebPAnimDecoderGetInfo(decoder.get(), &info)) return std::nullopt;
  if (info.canvas_width == 0 || info.canvas_height == 0 || pixel_count(info.canvas_width, info.canvas_height) > max_pixels) {
    return std::nullopt;
  }
  uint8_t* canvas = nullptr;
  int timestamp = 0;
  // The first GetNext gives the canvas with frame one composited onto it.
  if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || !canvas) return std::nullopt;
  const size_t size = pixel_count(info.canvas_width, info.canvas_height) * 4;
  // The canvas belongs to the decoder and is freed with it, so its pixels are copied out.
  return RgbaImage{info.canvas_width, info.canvas_height, std::vector<uint8_t>(canvas, canvas + size)};
}

std::optional<RgbaImage> decode_webp(std::span<const unsigned char> bytes, uint64_t max_pixels) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) return std::nullopt;
  if (features.width <= 0 || features.height <= 0) return std::nullopt;
  const auto width = static_cast<uint32_t>(features.width);
  const auto height = static_cast<uint32_t>(features.height);
  if (pixel_count(width, height) > max_pixels) return std::nullopt;
  if (features.has_animation) return decode_webp_animation(bytes, max_pixels);
  // A still picture is decoded directly into a buffer sized width × height × 4, with rows width ×
  // 4 apart.
  RgbaImage image{width, height, std::vector<uint8_t>(pixel_count(width, height) * 4)};
  if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), image.pixels.data(), image.pixels.size(),
                          static_cast<int>(width * 4))) {
    return std::nullopt;
  }
  return image;
}

// A still picture decoded straight at `size` by the decoder's own area-averaging scaler.
std::optional<RgbaImage> decode_webp_scaled(std::span<const unsigned char> bytes, PixelSize size) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return std::nullopt;
  // The buffer is sized for the target, not the source, and libwebp writes into it as external
  // memory.
  RgbaImage image{size.width, size.height, std::vector<uint8_t>(pixel_count(size.width, size.height) * 4)};
  config.options.use_scaling = 1;
  config.options.scaled_width = static_cast<int>(size.width);
  config.options.scaled_height = static_cast<int>(size.height);
  config.output.colorspace = MODE_RGBA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = image.pixels.data();
  config.output.u.RGBA.stride = static_cast<int>(size.width * 4);
  config.output.u.RGBA.size = image.pixels.size();
  const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
  // Called on success and failure alike; with external memory libwebp leaves the caller's buffer
  // alone.
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK) return std::nullopt;
  return image;
}

std::optional<ImageHeader> probe_png(std::span<const unsigned char> bytes) {
  // IHDR must be the first chunk: 8 signature bytes plus a 4-byte length put its tag at 12, the
  // width at 16 and the height at 20.
  if (bytes.size() < 24 || !starts_with(bytes, "IHDR", 12)) return std::nullopt;
  return make_header(ImageFormat::Png, read_be32(&bytes[16]), read_be32(&bytes[20]));
}

}  // namespace

std::optional<ImageFormat> guess_image_format(std::span<const unsigned char> bytes) {
  // Each check compares the fixed leading signature of one format; anything else is unknown.
  if (starts_with(bytes, "\x89PNG\r\n\x1a\n")) return ImageFormat::Png;
  if (starts_with(bytes, "\xff\xd8\xff")) return ImageFormat::Jpeg;
  if (starts_with(bytes, "GIF87a") || starts_with(bytes, "GIF89a")) return ImageFormat::Gif;
  if (starts_with(bytes, "RIFF") && starts_with(bytes, "WEBP", 8)) return ImageFormat::WebP;
  return std::nullopt;
}

std::optional<ImageHeader> probe_image(std::span<const unsigned char> bytes) {
  const auto format = guess_image_format(bytes);
  if (!format) return std::nullopt;
  switch (*format) {
    case ImageFormat::Png: return probe_png(bytes);
    case ImageFormat::Jpeg: return probe_jpeg(bytes);
    case ImageFormat::Gif: return probe_gif(bytes);
    case ImageFormat::WebP: return probe_webp(bytes);
  }
  // Reached only for a value outside the four enumerators.
  return std::nullopt;
}

std::optional<RgbaImage> decode_image(std::span<const unsigned char> bytes, uint64_t max_pixels) {
  const auto header = probe_image(bytes);
  // Only the pixel count is compared here; each decoder repeats the check against the sizes it
  // reads itself.
  if (!header || pixel_count(header->width, header->height) > max_pixels) return std::nullopt;
  switch (header->format) {
    case ImageFormat::Png: return decode_png(bytes, max_pixels);
    case ImageFormat::Jpeg: return decode_jpeg(bytes, max_pixels);
    case ImageFormat::Gif: return decode_gif(bytes, max_pixels);
    case ImageFormat::WebP: return decode_webp(bytes, max_pixels);
  }
  return std::nullopt;
}

// Probes once to learn the size and the fitted target. A picture that already fits is decoded at
// full size. ImageHeader has no animation flag, so a WebP is parsed again to pick scaled still
// decoding; animations, PNG and GIF fall through to a full decode. For 4000 × 3000 in a 320 box
// the target is 320 × 240.
std::optional<RgbaImage> decode_image_for_box(std::span<const unsigned char> bytes, uint32_t box, uint64_t max_pixels) {
  const auto header = probe_image(bytes);
  if (!header || pixel_count(header->width, header->height) > max_pixels) return std::nullopt;
  const PixelSize fitted = fit_within({header->width, header->height}, box);
  if (fitted == PixelSize{header->width, header->height}) return decode_image(bytes, max_pixels);
  switch (header->format) {
    case ImageFormat::Jpeg: return decode_jpeg(bytes, max_pixels, fitted);
    case ImageFormat::WebP: {
      WebPBitstreamFeatures features;
      if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) return std::nullopt;
      if (!features.has_animation) return decode_webp_scaled(bytes, fitted);
      break;
    }
    case ImageFormat::Png:
    case ImageFormat::Gif: break;
  }
  return decode_image(bytes, max_pixels);
}
