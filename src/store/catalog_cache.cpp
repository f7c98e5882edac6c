#include "store/catalog_cache.hpp"

#include <cstring>
#include <memory>
#include <new>
#include <mutex>
#include <unordered_map>

#include "platform/huge_pages.hpp"
#include "platform/protection.hpp"
#include "store/catalog_json.hpp"
#include "store/catalog_reader.hpp"
#include "store/data_folder.hpp"

namespace {

// One lock per playlist id, so that two loads of one playlist never write its cache file (and its
// temporary file) at the same time, and a deletion never interleaves with a write.
std::shared_ptr<std::mutex> cache_file_lock(uint64_t playlist_id) {
  static std::mutex registry_lock;
  static std::unordered_map<uint64_t, std::shared_ptr<std::mutex>> locks;
  std::lock_guard guard(registry_lock);
  auto& lock = locks[playlist_id];
  if (!lock) lock = std::make_shared<std::mutex>();
  return lock;
}

}  // namespace

// The text is made, protected and written a piece at a time: a large catalogue's text and its
// protected copy would otherwise each be held whole (hundreds of megabytes) besides the catalogue.
constexpr size_t kPieceBytes = 1 << 20;

Result<Done> write_catalog_cache(uint64_t playlist_id, const Catalog& catalog, const StillWanted& keep_writing) {
  constexpr const char* kStopped = "Stopped";
  auto protector = PieceProtector::start();
  if (!protector) return error_text(protector.error());
  if (auto folder = make_cache_folder(); !folder) return folder;
  auto lock = cache_file_lock(playlist_id);
  std::lock_guard guard(*lock);
  // Asked again under the lock: the playlist may have been edited or removed, and its file deleted, while
  // this write waited for it or made its protector; that file must not come back.
  if (!still_wanted(keep_writing)) return error_text(kStopped);
  return write_atomic_pieces(cache_path(playlist_id), [&](const PieceWriter& write) -> Result<Done> {
    PieceProtector& protecting = protector.value();
    if (!write(protecting.header())) return Done{};  // the write's error is reported
    std::string ciphertext;
    bool encrypted = true, written = true, stopped = false;
    // A false answer ends the text's making too: a write stopped early in a catalogue of millions of
    // items is not held up by the serialisation of the rest.
    serialize_catalog_in_pieces(catalog, kPieceBytes, [&](std::string_view piece) {
      if (!still_wanted(keep_writing)) {
        stopped = true;
        return false;
      }
      encrypted = protecting.protect(piece, ciphertext);
      written = encrypted && write(ciphertext);
      return written;
    });
    if (stopped) return error_text(kStopped);
    if (!encrypted) return error_text("Encryption failed");
    if (!written) return Done{};
    auto tag = protecting.finish();
    if (!tag) return error_text(tag.error());
    write(tag.value());
    return Done{};
  });
}

std::optional<Catalog> load_catalog_cache(uint64_t playlist_id) {
  CatalogReader reader;
  return load_catalog_cache(playlist_id, reader);
}

namespace {

// A cache file's text in memory of its own, with the parser's padding behind it.
struct CacheText {
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
};

// Read and decrypted into memory that is written once: no zeroing beforehand, no second copy.
std::optional<CacheText> read_cache_text(const std::filesystem::path& path) {
  CacheText text;
  auto read = read_stored_file(path, [&](size_t size) -> char* {
    const size_t padding = catalog_text_padding();
    text.bytes.reset(new (std::nothrow) char[size + padding]);
    if (!text.bytes) return nullptr;
    std::memset(text.bytes.get() + size, 0, padding);
    advise_huge_pages(text.bytes.get(), size);
    text.size = size;
    return text.bytes.get();
  });
  if (!read) return std::nullopt;
  return text;
}

std::optional<std::string> cache_text(const std::filesystem::path& path) {
  auto text = read_whole_file(path, catalog_text_padding());
  if (!text || !unprotect_stored_bytes_in_place(text.value())) return std::nullopt;
  return std::move(text.value());
}

}  // namespace

std::optional<Catalog> load_catalog_cache(uint64_t playlist_id, CatalogReader& reader) {
  return load_catalog_cache_file(cache_path(playlist_id), reader);
}

std::optional<Catalog> load_catalog_cache_file(const std::filesystem::path& path, CatalogReader& reader) {
  // One buffer throughout: the file is decrypted where it was read and parsed where it was decrypted,
  // and its memory goes back as the catalogue is built. Only a file in another form than the one
  // written here is read a second time, for the strict reader.
  {
    auto text = read_cache_text(path);
    if (!text) return std::nullopt;
    auto catalog = reader.read_written_form(std::span<char>(text->bytes.get(), text->size),
                                            text->size + catalog_text_padding());
    if (catalog) return catalog;
  }
  auto text = cache_text(path);
  if (!text) return std::nullopt;
  auto catalog = reader.read(*text);
  if (!catalog) return std::nullopt;
  return std::move(catalog).value();
}

void delete_catalog_cache(uint64_t playlist_id) {
  auto lock = cache_file_lock(playlist_id);
  std::lock_guard guard(*lock);
  std::error_code ignored;
  std::filesystem::remove(cache_path(playlist_id), ignored);
}

void clear_catalog_cache() {
  std::error_code ignored;
  std::filesystem::remove_all(cache_folder(), ignored);
}
