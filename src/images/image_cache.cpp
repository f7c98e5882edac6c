/*
 * Turns image URLs into textures. request records a Loading slot and queues the URL; detached
 * workers take URLs from the queue, download them, decode them within a shared byte budget, shrink
 * them and send the result back over a channel. pump, on the GUI thread, uploads the arrived
 * results as textures and every 240 frames trims the ready entries by last use. Only the GUI
 * thread touches the entry map and the frame count; the workers share just the queue, the budget
 * and the channel.
 */
#include "images/image_cache.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "images/image_decode.hpp"
#include "images/image_shrink.hpp"

namespace {

// Only http and https addresses are fetched; any other text never gets an entry.
bool is_web_url(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

std::optional<RgbaImage> fetch_and_prepare(const std::string& url, const ImageFetch& fetch, PixelBudget& budget) {
  Result<Bytes> body = fetch(url);
  if (!body) return std::nullopt;
  const Bytes& bytes = body.value();
  return decode_and_fit({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, budget);
}

}  // namespace

std::optional<RgbaImage> decode_and_fit(std::span<const unsigned char> bytes, PixelBudget& budget) {
  const auto header = probe_image(bytes);
  // A header claiming more than kDecodePixelLimit pixels is refused before any memory is reserved,
  // and the product is taken in 64 bits so large sides cannot wrap.
  if (!header || uint64_t{header->width} * header->height > kDecodePixelLimit) return std::nullopt;
  // Held until the decoded pixels are gone again (reserved for a full-size decode, the most any
  // format takes).
  auto lease = budget.acquire(header->working_bytes);
  // With no lease granted, the picture fails just as an undecodable one does.
  if (!lease) return std::nullopt;
  auto image = decode_image_for_box(bytes, kPosterBox);
  if (!image) return std::nullopt;
  return fit_into_box(std::move(*image), kPosterBox);
}

void image_worker(ImageChannel::Sender tx, ImageQueueHandle queue, WakerHandle waker, PixelBudgetHandle budget,
                  ImageFetch fetch) {
  for (;;) {
    try {
      auto url = queue->take_newest();
      // An empty answer from the queue ends the thread.
      if (!url) return;
      std::optional<RgbaImage> image;
      try {
        image = fetch_and_prepare(*url, fetch, *budget);
      } catch (...) {
        image.reset();  // out of memory or a library failure: the picture simply fails
      }
      // A failed send ends the thread, and no repaint is requested for it.
      if (!tx.send(ImageResult{std::move(*url), std::move(image)})) return;
      if (waker) waker->request_repaint();
    } catch (...) {
      // Nothing may leave the thread; the next URL gets its turn.
    }
  }
}

std::vector<std::pair<uint64_t, std::string>> image_cache_entries(const ImageEntries& entries) {
  std::vector<std::pair<uint64_t, std::string>> ready;
  for (const auto& [url, slot] : entries) {
    if (slot.state == ImageSlotState::Ready) ready.emplace_back(slot.last_used, url);
  }
  return ready;
}

ImageCache::ImageCache(WakerHandle waker, TextureStoreHandle textures, ImageCacheOptions options)
    : queue_(std::make_shared<ImageQueue>()),
      textures_(std::move(textures)),
      budget_(std::make_shared<PixelBudget>(options.decode_budget_bytes)) {
  auto [tx, rx] = ImageChannel::open();
  results_ = std::move(rx);
  // An empty options.fetch falls back to fetch_image_bytes; each thread gets its own copy of the
  // function.
  ImageFetch fetch = options.fetch ? options.fetch : ImageFetch(fetch_image_bytes);
  for (int i = 0; i < options.threads; ++i) {
    try {
      std::thread(image_worker, tx, queue_, waker, budget_, fetch).detach();
    } catch (...) {
      std::fputs("failed to spawn thread\n", stderr);
      // If a thread cannot be started, the program aborts instead of running with fewer workers.
      std::abort();
    }
  }
}

// Closing the queue lets idle workers return; a busy one finishes its current image first.
ImageCache::~ImageCache() { queue_->close(); }

TextureHandle ImageCache::request(std::string_view url) {
  if (!is_web_url(url)) return nullptr;
  // Asked for by every visible card of every frame: a known address is looked up without a copy.
  if (auto found = entries_.find(url); found != entries_.end()) {
    // Loading and Failed both answer none, and a failed URL is not retried while its entry stays.
    if (found->second.state != ImageSlotState::Ready) return nullptr;
    found->second.last_used = frame_;
    return found->second.texture;
  }
  // The slot exists before the URL is queued, so later frames find it Loading and do not queue it
  // again.
  entries_.emplace(std::string(url), ImageSlot{});
  // Addresses the queue drops to make room lose their Loading slot, so a later request queues them
  // anew.
  for (const std::string& dropped : queue_->push(std::string(url))) entries_.erase(dropped);
  return nullptr;
}

void ImageCache::pump() {
  ++frame_;
  textures_->collect_released();
  while (auto result = results_.try_recv()) store_result(std::move(*result));
  // Trims on frames 240, 480 and so on.
  if (frame_ % kTextureTrimEvery == 0) trim_image_entries(entries_);
}

void ImageCache::store_result(ImageResult result) {
  // Starts as Failed: a missing image and a failed upload both leave a Failed slot.
  ImageSlot slot{ImageSlotState::Failed, nullptr, 0};
  if (result.image) {
    if (TextureHandle texture = textures_->upload(*result.image, result.url)) {
      slot = ImageSlot{ImageSlotState::Ready, std::move(texture), frame_};
    }
  }
  // insert_or_assign also creates the entry again if it was trimmed or dropped while the download
  // ran.
  entries_.insert_or_assign(std::move(result.url), std::move(slot));
}

size_t trim_image_entries(ImageEntries& entries) {
  auto ready = image_cache_entries(entries);
  // Nothing is removed up to 700 ready entries; past that the count goes down to 525, so 701 ready
  // entries lose 176.
  if (ready.size() <= kTextureTrimAbove) return 0;
  const size_t excess = ready.size() - kTextureTrimTo;
  // nth_element puts the `excess` smallest last_used values first without a full sort, and those
  // are the ones erased.
  std::nth_element(ready.begin(), ready.begin() + static_cast<std::ptrdiff_t>(excess), ready.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < excess; ++i) entries.erase(ready[i].second);
  return excess;
}
