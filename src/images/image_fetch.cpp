/*
 * Downloads an image's bytes over HTTP, capped in size and read time.
 */
#include "images/image_cache.hpp"

Result<Bytes> fetch_image_bytes(const std::string& url) {
  const ByteCountFn ignore = [](uint64_t) {};
  return http_get(url, kImageDownloadLimit, kImageReadTimeout, ignore, ignore);
}

