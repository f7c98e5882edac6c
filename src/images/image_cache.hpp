#pragma once
// Posters and logos: web image URLs turned into textures without ever blocking a frame. Widgets call
// `request` while they lay out; six background threads download, decode and shrink; `pump`, once per
// frame before the layout, uploads what arrived and keeps the number of textures bounded.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "images/image_decode.hpp"
#include "images/image_queue.hpp"
#include "images/pixel_budget.hpp"
#include "net/http.hpp"
#include "platform/channel.hpp"
#include "platform/result.hpp"
#include "platform/rgba_image.hpp"
#include "platform/texture.hpp"
#include "platform/waker.hpp"

inline constexpr int kImageThreads = 6;
inline constexpr uint64_t kImageDownloadLimit = 8388608;  // 8 MiB
inline constexpr std::chrono::milliseconds kImageReadTimeout{20000};
inline constexpr uint64_t kTextureTrimEvery = 240;       // frames
inline constexpr size_t kTextureTrimAbove = 700;
inline constexpr size_t kTextureTrimTo = 525;

struct ImageResult {
  std::string url;
  std::optional<RgbaImage> image;  // none when the download or the decoding failed
};

using ImageChannel = Channel<ImageResult>;
using ImageFetch = std::function<Result<Bytes>(const std::string& url)>;

enum class ImageSlotState { Loading, Ready, Failed };

struct ImageSlot {
  ImageSlotState state = ImageSlotState::Loading;
  TextureHandle texture;  // Ready only
  uint64_t last_used = 0;  // Ready only: frame of the upload, then of the latest request that returned it
};

// Hashes any text the same way, so that entries are found by a std::string_view without a copy.
struct UrlHash {
  using is_transparent = void;
  size_t operator()(std::string_view url) const noexcept { return std::hash<std::string_view>{}(url); }
};

using ImageEntries = std::unordered_map<std::string, ImageSlot, UrlHash, std::equal_to<>>;

struct ImageCacheOptions {
  int threads = kImageThreads;
  ImageFetch fetch;                                   // empty: `fetch_image_bytes`
  uint64_t decode_budget_bytes = kDecodeByteLimit;  // decoder memory shared by all the threads
};

// One image download: `http_get` with the image limit and read time-out.
Result<Bytes> fetch_image_bytes(const std::string& url);

// Decodes and fits into the poster box, holding a lease on `budget` for the decoder's memory meanwhile.
std::optional<RgbaImage> decode_and_fit(std::span<const unsigned char> bytes, PixelBudget& budget);

// The body of an image thread; returns once the queue is closed or the receiving end is gone.
void image_worker(ImageChannel::Sender tx, ImageQueueHandle queue, WakerHandle waker, PixelBudgetHandle budget,
                  ImageFetch fetch);

// (last_used, URL) of every ready entry, in the map's order.
std::vector<std::pair<uint64_t, std::string>> image_cache_entries(const ImageEntries& entries);

// With more than 700 ready entries, removes the least recently used down to 525 (their textures are
// released); loading and failed entries are neither counted nor removed. Returns how many went.
size_t trim_image_entries(ImageEntries& entries);

class ImageCache {
 public:
  ImageCache(WakerHandle waker, TextureStoreHandle textures, ImageCacheOptions options = {});
  ~ImageCache();  // idle threads end; busy ones end when their answer finds no receiver
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // GUI thread. The texture when ready; otherwise none, queueing the download on the first request.
  TextureHandle request(std::string_view url);
  // GUI thread, once per frame before the layout.
  void pump();

  // Probes for tests: the frame count, the entries, the addresses waiting, the textures, the decode budget.
  uint64_t frame() const { return frame_; }
  const ImageEntries& entries() const { return entries_; }
  std::vector<std::string> queued() const { return queue_->snapshot(); }
  TextureStore& textures() { return *textures_; }
  const PixelBudgetHandle& decode_budget() const { return budget_; }

 private:
  void store_result(ImageResult result);

  ImageEntries entries_;
  ImageQueueHandle queue_;
  ImageChannel::Receiver results_;
  uint64_t frame_ = 0;
  TextureStoreHandle textures_;
  PixelBudgetHandle budget_;
};
