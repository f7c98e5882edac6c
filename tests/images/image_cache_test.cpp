/*
 * Tests for the poster image pipeline. ImageCache::request returns a texture only for a ready
 * entry; otherwise it queues a web address once and marks it Loading. Worker threads fetch the
 * bytes (through options.fetch, or real HTTP by default), decode them, shrink them into the poster
 * box and hand them back. pump, called once per frame, applies the results, uploads textures
 * through the TextureStore and destroys the ones released since the last frame. FakeGpu replaces
 * GL with callbacks that record uploads and destroys, and ImageServer serves prepared bytes over
 * local HTTP. ImageQueue, PixelBudget and trim_image_entries are also tested on their own.
 */
#include "images/image_cache.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "support/test_images.hpp"
#include "support/wait_until.hpp"

using namespace std::chrono_literals;

namespace {

// Records what reaches the "GPU" so that the cache can run without a GL context.
struct FakeGpu {
  // Held by both backend callbacks while they change the records below.
  std::mutex mutex;
  // Textures uploaded and not yet destroyed, by name, with their width and height; a texture that
  // is still held stays here.
  std::map<uint64_t, std::pair<uint32_t, uint32_t>> live;  // name -> size
  // The label passed with each upload; the cache passes the image's address (checked in the
  // release test).
  std::vector<std::string> labels;
  std::vector<uint64_t> destroyed;
  // Names start at 1 and only grow, so every upload gets a name never used before.
  uint64_t next = 1;

  // Both callbacks capture this, so the FakeGpu must outlive the returned store and every cache
  // built on it.
  TextureStoreHandle store() {
    return std::make_shared<TextureStore>(TextureBackend{
        [this](const RgbaImage& image, std::string_view label) -> uint64_t {
          std::lock_guard lock(mutex);
          labels.emplace_back(label);
          live[next] = {image.width, image.height};
          return next++;
        },
        [this](uint64_t name) {
          std::lock_guard lock(mutex);
          live.erase(name);
          destroyed.push_back(name);
        }});
  }
};

// The clock always reads 0.0, and each post only bumps the shared counter, so a test can see that
// repaints were asked for without a real event loop.
WakerHandle counting_waker(std::shared_ptr<std::atomic<int>> posts) {
  auto waker = std::make_shared<Waker>([] { return 0.0; });
  waker->set_poster([posts] { ++*posts; });
  return waker;
}

// Serves each route's bytes from memory on 127.0.0.1 at a port of its own.
class ImageServer {
 public:
  ImageServer() {
    // Binding to port 0 lets the OS choose a free port, so servers in concurrent tests never
    // clash.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks, so it runs on its own thread, and the constructor waits until the
    // server is running so the first request cannot arrive too early.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  // stop must come first: it ends listen_after_bind, without which the join would never return.
  ~ImageServer() {
    server_.stop();
    thread_.join();
  }
  void serve(const std::string& path, std::string body, const std::string& type) {
    server_.Get(path, [body = std::move(body), type](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, type);
    });
  }
  // Announces `announced` bytes, sends `body`, then hangs up.
  void serve_short(const std::string& path, std::string body, size_t announced) {
    // The announced length is larger than the body. The provider writes the body once at offset 0
    // and returns false, so the connection closes with the response cut short.
    server_.Get(path, [body = std::move(body), announced](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(announced, "image/png", [body](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset == 0) sink.write(body.data(), body.size());
        return false;
      });
    });
  }
  // Only valid after the constructor has bound the port.
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// Pumps like the frame loop until nothing is loading any more.
void pump_until_settled(ImageCache& cache, std::chrono::seconds limit = 30s) {
  // Same cadence as the frame loop: each pump applies finished work, then the test sleeps 5 ms and
  // looks again.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    cache.pump();
    bool loading = false;
    // Settled means no entry is Loading any more; Ready and Failed entries both count as finished.
    for (const auto& [url, slot] : cache.entries()) loading |= slot.state == ImageSlotState::Loading;
    if (!loading) return;
    std::this_thread::sleep_for(5ms);
  }
  // Fails the test instead of hanging when a download never finishes within the limit.
  FAIL() << "images still loading";
}

// Throws instead of returning a default, so a missing entry shows up as a clear failure rather
// than a wrong state.
ImageSlotState state_of(const ImageCache& cache, const std::string& url) {
  auto found = cache.entries().find(url);
  if (found == cache.entries().end()) throw std::runtime_error("no entry for " + url);
  return found->second.state;
}

// With zero threads nothing takes requests off the queue, so the tests can inspect the queue and
// entries exactly as request left them.
ImageCacheOptions without_threads() {
  ImageCacheOptions options;
  options.threads = 0;
  options.fetch = [](const std::string&) -> Result<Bytes> { return Result<Bytes>::failure("unused"); };
  return options;
}

// Every fetch goes through the given function instead of the network; the thread count stays at
// its default.
ImageCacheOptions serving(std::function<Result<Bytes>(const std::string&)> fetch) {
  ImageCacheOptions options;
  options.fetch = std::move(fetch);
  return options;
}

}  // namespace

// Real HTTP, covering each decoder and each way a download can go wrong. The expected sizes show
// the shrink: 1000×1500 becomes 213×320 (1000·320/1500 = 213.3, rounded down), and 512×463 becomes
// 320×289. Pictures already inside 320 keep their size.
TEST(ImageCache, DownloadsDecodesShrinksAndUploadsOverHttp) {
  ImageServer server;
  const RgbaImage poster = test_images::gradient(1000, 1500);
  const std::string small_jpeg = test_images::jpeg(test_images::gradient(64, 64));
  std::vector<uint8_t> indices(30 * 20, 1);
  server.serve("/poster.jpg", test_images::jpeg(poster), "image/jpeg");
  server.serve("/progressive.jpg", test_images::jpeg(test_images::gradient(640, 480), true), "image/jpeg");
  server.serve("/logo.png", test_images::png(test_images::gradient(97, 61, true)), "image/png");
  server.serve("/logo.gif", test_images::gif(30, 20, indices, {{0, 0, 0}, {200, 10, 10}}), "image/gif");
  server.serve("/logo.webp", test_images::webp_lossy(test_images::gradient(512, 463, true)), "image/webp");
  server.serve("/truncated.jpg", small_jpeg.substr(0, small_jpeg.size() / 2), "image/jpeg");
  // Only 100 bytes of a PNG arrive, with 50000 announced, so the download ends short.
  server.serve_short("/lying.png", test_images::png(test_images::gradient(64, 64)).substr(0, 100), 50000);
  server.serve("/page.html", "<html><body>Forbidden</body></html>", "text/html");
  // A valid 8×8 PNG whose header claims 40000×40000; it is expected to fail.
  const std::string huge = test_images::with_png_size(test_images::png(test_images::gradient(8, 8)), 40000, 40000);
  server.serve("/huge.png", huge, "image/png");
  // Noise does not compress: over the 8 MiB download limit, cut, and then no longer decodable.
  RgbaImage noise = test_images::gradient(1600, 1600);
  // A fixed seed makes the noise, and so the PNG's size, the same on every run.
  uint32_t seed = 7;
  for (auto& byte : noise.pixels) byte = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
  const std::string oversize = test_images::png(noise);
  ASSERT_GT(oversize.size(), kImageDownloadLimit);
  server.serve("/oversize.png", oversize, "image/png");

  FakeGpu gpu;
  auto posts = std::make_shared<std::atomic<int>>(0);
  // No options are given, so the cache uses its own threads and real downloads.
  ImageCache cache(counting_waker(posts), gpu.store());  // the program's own downloads

  const std::map<std::string, std::optional<std::pair<uint32_t, uint32_t>>> expected = {
      {"/poster.jpg", std::pair{213u, 320u}}, {"/progressive.jpg", std::pair{320u, 240u}},
      {"/logo.png", std::pair{97u, 61u}},     {"/logo.gif", std::pair{30u, 20u}},
      {"/logo.webp", std::pair{320u, 289u}},  {"/truncated.jpg", std::nullopt},
      {"/lying.png", std::nullopt},           {"/page.html", std::nullopt},
      {"/huge.png", std::nullopt},            {"/missing.png", std::nullopt},
      {"/oversize.png", std::nullopt},
  };
  // No address is ready yet, so every first request returns no texture and only queues the
  // address.
  for (const auto& [path, size] : expected) EXPECT_FALSE(cache.request(server.url(path)));
  pump_until_settled(cache);

  for (const auto& [path, size] : expected) {
    SCOPED_TRACE(path);
    const std::string url = server.url(path);
    if (!size) {
      EXPECT_EQ(state_of(cache, url), ImageSlotState::Failed);
      continue;
    }
    ASSERT_EQ(state_of(cache, url), ImageSlotState::Ready);
    TextureHandle texture = cache.request(url);
    ASSERT_TRUE(texture);
    EXPECT_EQ(std::pair(texture->width, texture->height), *size);
    // Asking for a ready entry stamps it with the current frame, which is what the trim later
    // orders by.
    EXPECT_EQ(cache.entries().at(url).last_used, cache.frame());
  }
  EXPECT_GT(posts->load(), 0);  // every answer asked for a repaint

  // A failed address is never fetched again.
  EXPECT_FALSE(cache.request(server.url("/page.html")));
  // A Failed entry stays in the map and blocks any new fetch of its address.
  EXPECT_TRUE(cache.queued().empty());
  EXPECT_EQ(state_of(cache, server.url("/page.html")), ImageSlotState::Failed);
}

TEST(ImageCache, OnlyWebAddressesAreQueuedAndEachOnce) {
  FakeGpu gpu;
  ImageCache cache(counting_waker(std::make_shared<std::atomic<int>>()), gpu.store(), without_threads());
  for (const char* url : {"HTTP://example.test/a.png", "Https://example.test/a.png", "ftp://example.test/a.png",
                          "", "http:/", "file:///etc/passwd"}) {
    EXPECT_FALSE(cache.request(url)) << url;
  }
  EXPECT_TRUE(cache.entries().empty());
  EXPECT_FALSE(cache.request("http://"));
  EXPECT_FALSE(cache.request("https://example.test/b.png"));
  EXPECT_FALSE(cache.request("https://example.test/b.png"));
  EXPECT_EQ(cache.queued(), (std::vector<std::string>{"http://", "https://example.test/b.png"}));
  EXPECT_EQ(state_of(cache, "http://"), ImageSlotState::Loading);
}

// The queue holds 160 addresses. The 161st drops the oldest from the queue and also erases its
// entry. Asking for that address again queues it afresh at the back, which drops the next oldest.
TEST(ImageCache, FullQueueDropsTheOldestRequest) {
  FakeGpu gpu;
  ImageCache cache(counting_waker(std::make_shared<std::atomic<int>>()), gpu.store(), without_threads());
  auto url = [](int i) { return "http://example.test/" + std::to_string(i) + ".jpg"; };
  for (int i = 0; i < 160; ++i) cache.request(url(i));
  EXPECT_EQ(cache.queued().size(), 160u);
  cache.request(url(160));
  auto queued = cache.queued();
  ASSERT_EQ(queued.size(), 160u);
  EXPECT_EQ(queued.front(), url(1));
  EXPECT_EQ(queued.back(), url(160));
  EXPECT_FALSE(cache.entries().contains(url(0)));
  EXPECT_EQ(cache.entries().size(), 160u);

  // Asked for again, it is queued afresh and the next oldest goes.
  cache.request(url(0));
  queued = cache.queued();
  EXPECT_EQ(queued.back(), url(0));
  EXPECT_EQ(queued.front(), url(2));
  EXPECT_FALSE(cache.entries().contains(url(1)));
}

// A queue of three hands back the addresses push displaced. take_newest serves the last pushed
// first. After close, each blocked take_newest returns empty, and so does one that starts waiting
// after the close.
TEST(ImageQueue, NewestFirstAndClosingWakesWaiters) {
  ImageQueue queue(3);
  for (const char* url : {"a", "b", "c"}) EXPECT_TRUE(queue.push(url).empty());
  EXPECT_EQ(queue.push("d"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(queue.take_newest(), "d");
  EXPECT_EQ(queue.take_newest(), "c");
  EXPECT_EQ(queue.take_newest(), "b");

  std::atomic<int> started{0}, ended{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) waiters.emplace_back([&] {
    ++started;
    while (queue.take_newest()) {
    }
    ++ended;
  });
  // Each waiter has reached its wait, or is about to; one that comes to it after the close must end too.
  ASSERT_TRUE(wait_until([&] { return started == 3; }, 10s));
  queue.close();
  for (auto& t : waiters) t.join();
  EXPECT_EQ(ended.load(), 3);
}

// Dropping the last handle and erasing the entry does not destroy the GPU texture at once: it
// waits in the store's pending list until the next pump destroys it on the frame thread.
TEST(ImageCache, TexturesAreReleasedOnlyAtTheNextFrame) {
  FakeGpu gpu;
  const std::string png = test_images::png(test_images::gradient(40, 30));
  ImageCache cache(counting_waker(std::make_shared<std::atomic<int>>()), gpu.store(),
                   serving([&](const std::string&) -> Result<Bytes> { return png; }));
  const std::string url = "https://example.test/poster.png";
  cache.request(url);
  pump_until_settled(cache);
  TextureHandle texture = cache.request(url);
  ASSERT_TRUE(texture);
  EXPECT_EQ(gpu.labels, std::vector<std::string>{url});

  const uint64_t name = texture->name;
  texture.reset();
  ImageEntries& entries = const_cast<ImageEntries&>(cache.entries());
  entries.erase(url);  // as the trim or a queue overflow would, in the middle of a frame
  EXPECT_TRUE(gpu.live.contains(name));
  EXPECT_EQ(cache.textures().pending_release_count(), 1u);
  cache.pump();
  EXPECT_FALSE(gpu.live.contains(name));
  EXPECT_EQ(gpu.destroyed, std::vector<uint64_t>{name});
}

// Entries are filled with last_used = 1000 − i, so lower numbers were used more recently. 700
// ready entries is within the limit and nothing goes. At 701, the 176 least recently used ones are
// removed, leaving 525 ready entries (0 to 524). Loading and Failed entries are never removed.
TEST(ImageCache, TrimKeepsTheMostRecentlyUsed) {
  FakeGpu gpu;
  auto store = gpu.store();
  const RgbaImage pixel = test_images::solid(1, 1, 0, 0, 0);
  auto fill = [&](size_t ready) {
    ImageEntries entries;
    for (size_t i = 0; i < ready; ++i) {
      entries["http://t/" + std::to_string(i)] = ImageSlot{ImageSlotState::Ready, store->upload(pixel, "t"), 1000 - i};
    }
    entries["http://t/loading"] = ImageSlot{};
    entries["http://t/failed"] = ImageSlot{ImageSlotState::Failed, nullptr, 0};
    return entries;
  };
  ImageEntries exactly = fill(700);
  EXPECT_EQ(trim_image_entries(exactly), 0u);
  EXPECT_EQ(exactly.size(), 702u);

  ImageEntries over = fill(701);
  EXPECT_EQ(trim_image_entries(over), 176u);
  EXPECT_EQ(over.size(), 525u + 2);
  EXPECT_TRUE(over.contains("http://t/0"));     // used last (frame 1000)
  EXPECT_TRUE(over.contains("http://t/524"));
  EXPECT_FALSE(over.contains("http://t/525"));  // the older ones went
  EXPECT_FALSE(over.contains("http://t/700"));
  EXPECT_TRUE(over.contains("http://t/loading"));
  EXPECT_TRUE(over.contains("http://t/failed"));
  store->collect_released();
  // Only the 176 trimmed from the second map are destroyed: the first map's 700 entries still hold
  // their textures.
  EXPECT_EQ(gpu.destroyed.size(), 176u);  // the 700 of the first map are still held
}

// Each 2000×2000 RGBA picture needs 16,000,000 bytes to decode, so a 20 MB budget fits one at a
// time. A peak of exactly 16 MB shows that no two decodes ever overlapped. A picture larger than
// the whole budget is refused and ends Failed instead of waiting.
TEST(ImageCache, ImageThreadsShareABoundedDecodeBudget) {
  // Twelve 2000 x 2000 pictures (16 MB of pixels each) through six threads with room for one at a time.
  const std::string big = test_images::png(test_images::solid(2000, 2000, 1, 2, 3));
  ImageCacheOptions options = serving([&](const std::string&) -> Result<Bytes> { return big; });
  options.decode_budget_bytes = 20'000'000;
  FakeGpu gpu;
  ImageCache cache(counting_waker(std::make_shared<std::atomic<int>>()), gpu.store(), options);
  for (int i = 0; i < 12; ++i) cache.request("http://example.test/" + std::to_string(i) + ".png");
  pump_until_settled(cache, 120s);
  for (const auto& [url, slot] : cache.entries()) EXPECT_EQ(slot.state, ImageSlotState::Ready) << url;
  EXPECT_EQ(cache.decode_budget()->peak(), 16'000'000u);
  EXPECT_EQ(cache.decode_budget()->in_use(), 0u);

  // A picture that could never fit the budget fails instead of waiting for ever.
  ImageCacheOptions tight = options;
  tight.decode_budget_bytes = 1'000'000;
  ImageCache small(counting_waker(std::make_shared<std::atomic<int>>()), gpu.store(), tight);
  small.request("http://example.test/too-big.png");
  pump_until_settled(small);
  EXPECT_EQ(state_of(small, "http://example.test/too-big.png"), ImageSlotState::Failed);
}

// With one thread, an exception thrown by the fetch marks only that address Failed, and the same
// thread goes on to serve the next request.
TEST(ImageCache, AThrowingDownloadFailsOnlyItsOwnPicture) {
  const std::string png = test_images::png(test_images::gradient(10, 10));
  ImageCacheOptions options = serving([&](const std::string& url) -> Result<Bytes> {
    if (url.ends_with("bad")) throw std::bad_alloc();
    return png;
  });
  options.threads = 1;
  FakeGpu gpu;
  ImageCache cache(counting_waker(std::make_shared<std::atomic<int>>()), gpu.store(), options);
  cache.request("http://example.test/bad");
  pump_until_settled(cache);
  cache.request("http://example.test/good");
  pump_until_settled(cache);
  EXPECT_EQ(state_of(cache, "http://example.test/bad"), ImageSlotState::Failed);
  EXPECT_EQ(state_of(cache, "http://example.test/good"), ImageSlotState::Ready);
}

// 101 is more than the whole budget of 100, so it is refused at once. 70 fits. 50 more would make
// 120, so the waiter blocks until the first handle is released. The peak stays 70 because the 50
// are granted only after the 70 are returned, and in_use is back to 0 once the waiter's handle
// goes out of scope.
TEST(PixelBudget, WaitsForRoomAndRefusesWhatCanNeverFit) {
  auto budget = std::make_shared<PixelBudget>(100);
  EXPECT_FALSE(budget->acquire(101));
  auto first = budget->acquire(70);
  ASSERT_TRUE(first);
  std::atomic<bool> granted{false};
  std::thread waiter([&] {
    auto second = budget->acquire(50);
    granted = true;
  });
  // The waiter has found too little room and waits; only a release lets it on.
  while (budget->waiting() == 0 && !granted) std::this_thread::yield();
  EXPECT_FALSE(granted.load());
  EXPECT_EQ(budget->waiting(), 1u);
  first.reset();
  waiter.join();
  EXPECT_TRUE(granted.load());
  EXPECT_EQ(budget->in_use(), 0u);
  EXPECT_EQ(budget->peak(), 70u);
}
