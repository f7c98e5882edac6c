#include "jobs/playlist_loader.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <simdjson.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <exception>
#include <system_error>
#include <utility>

#include "net/http.hpp"
#include "text/count_text.hpp"
#include "platform/files.hpp"
#include "platform/huge_pages.hpp"
#include "provider/m3u_import.hpp"
#include "provider/xtream_client.hpp"
#include "store/catalog_cache.hpp"

namespace {

constexpr const char* kPlaylistStep = "Playlist";
constexpr const char* kDownloadFailed = "Couldn't download";
constexpr const char* kEmptyPlaylist = "The playlist loaded, but it doesn't contain any channels or videos.";

int64_t unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

uint64_t item_count(const Catalog& catalog) {
  return catalog.live.items.size() + catalog.movies.items.size() + catalog.series.items.size();
}

class PlaylistLoad {
 public:
  explicit PlaylistLoad(LoadJob& job) : job_(job) {}

  void run() {
    if (!job_.progress) job_.progress = std::make_shared<Progress>(job_.waker);
    take_head_start();
    if (offer_cache_and_stop()) return;
    job_.progress->load_sizes(job_.playlist_id);
    Result<Catalog> fresh = load_fresh();
    if (fresh.ok() && item_count(fresh.value()) == 0) fresh = Result<Catalog>::failure(kEmptyPlaylist);
    if (!fresh.ok()) return finish(ErrorText{fresh.error()});
    // The window gets the catalogue first and its cache file is written afterwards from the same shared
    // catalogue: writing a big catalogue's protected file takes several times as long as importing it,
    // and only a later start reads that file.
    const CatalogHandle catalog = std::make_shared<const Catalog>(std::move(fresh.value()));
    finish(catalog);
    keep_in_cache(*catalog);
  }

  // Ends the load with an error when it has not ended yet (an exception escaped the steps above).
  void fail_if_unfinished(const std::string& reason) {
    if (finished_) return;
    finish(ErrorText{"The playlist couldn't be loaded (" + reason + ")."});
  }

 private:
  // What the start read ahead for this playlist, if anything; the job lets go of the rest.
  void take_head_start() {
    if (!job_.head_start) return;
    try {
      ahead_ = job_.head_start->take(job_.playlist_id, job_.source);
    } catch (...) {  // the load reads for itself
      ahead_.reset();
    }
    job_.head_start.reset();
  }

  // Sends the cached catalogue when allowed; true when no fresh load follows.
  bool offer_cache_and_stop() {
    const bool read_ahead = ahead_ && ahead_->cache_read;
    std::optional<Catalog> cached = read_ahead ? std::exchange(ahead_->cached, std::nullopt) : std::nullopt;
    if (!job_.use_cache) return false;
    if (!read_ahead) cached = load_catalog_cache(job_.playlist_id);
    if (!cached) return false;
    const bool refresh_follows = !std::holds_alternative<M3uFileSource>(job_.source) && job_.auto_refresh &&
                                 catalog_is_stale(cached->fetched_at, unix_now());
    send_catalog(std::make_shared<const Catalog>(std::move(*cached)), true, refresh_follows);
    repaint();
    if (!refresh_follows) finished_ = true;
    return !refresh_follows;
  }

  Result<Catalog> load_fresh() {
    if (const auto* xtream = std::get_if<XtreamSource>(&job_.source)) return load_from_provider(*xtream);
    if (const auto* link = std::get_if<M3uUrlSource>(&job_.source)) {
      if (const auto login = parse_xtream_link(link->url)) {
        Result<Catalog> through_provider = load_from_provider(*login);
        if (through_provider.ok() || !still_wanted(current_)) return through_provider;
        // A refused login is not reported: the link is then fetched as a plain playlist.
      }
      return download_m3u(link->url);
    }
    if (ahead_ && ahead_->imported) return std::exchange(ahead_->imported, std::nullopt).value();
    return import_playlist_file(std::get<M3uFileSource>(job_.source).path);
  }

  Result<Catalog> load_from_provider(const XtreamSource& login) {
    XtreamClient client(login.server, login.username, login.password);
    client.wanted = current_;
    auto synced = client.sync(*job_.progress);
    if (!synced.ok()) return ErrorText{synced.error()};
    job_.tx.send(worker::AccountChecked{job_.playlist_id, std::move(synced.value().account), job_.load_seq});
    return std::move(synced.value().catalog);
  }

  Result<Catalog> download_m3u(const std::string& url) {
    Progress& progress = *job_.progress;
    progress.reset({kPlaylistStep});
    progress.load_sizes(job_.playlist_id);
    progress.update_step_str(0, StepState::Running, "");
    Result<std::string> text = http_get_text(
        url, [&progress](uint64_t total) { progress.set_total(0, total); },
        [&progress](uint64_t bytes) { progress.add_bytes(0, bytes); }, kApiReadTimeout, current_);
    if (!text.ok()) {
      progress.update_step_str(0, StepState::Failed, kDownloadFailed);
      return ErrorText{text.error()};
    }
    Catalog catalog = parse_m3u_consuming(text.value());
    progress.update_step(0, StepState::Done, format_count(item_count(catalog)) + " items");
    return catalog;
  }

  // Writes the cache and load-size files, unless a newer load of the playlist (or its removal or edit)
  // has made this load's result outdated. Write failures are ignored. The registry knows of the writes
  // while they run: the program's close waits for them, or stops them, so that no temporary file is left;
  // an edit or removal of the playlist, or a newer load of it, stops them too (the cache's write asks
  // under the file's lock and between its pieces), so that the GUI thread deleting the file waits for
  // one piece at most.
  void keep_in_cache(const Catalog& catalog) {
    std::optional<LoadRegistry::Writing> writing =
        job_.loads ? job_.loads->begin_write(job_.playlist_id, job_.load_seq) : std::nullopt;
    if (job_.loads && !writing) return;
    const StillWanted keep_writing = [&writing] { return !writing || writing->wanted(); };
    // A cache that could not be written costs only the next start's head start (it loads from the
    // source instead); this load succeeded, so the failure is not reported.
    (void)write_catalog_cache(job_.playlist_id, catalog, keep_writing);
    if (!keep_writing()) return;
    std::string sizes;
    for (const std::string& number : numbers_to_strings(job_.progress->snapshot())) {
      if (!sizes.empty()) sizes += ' ';
      sizes += number;
    }
    // Without the sizes, the next load's progress has no estimate, nothing more.
    (void)write_atomic(sizes_file_path(job_.playlist_id), sizes);
  }

  void finish(Result<CatalogHandle> result) {
    finished_ = true;
    send_catalog(std::move(result), false, false);
    repaint();
  }

  void send_catalog(Result<CatalogHandle> catalog, bool from_cache, bool refresh_follows) {
    job_.tx.send(worker::CatalogLoaded{std::move(catalog), job_.playlist_id, from_cache, refresh_follows,
                                       job_.load_seq});
  }

  void repaint() const {
    if (job_.waker) job_.waker->request_repaint();
  }

  // Whether the application still waits for this load: a load of another playlist begun after it, or an
  // edit or removal of its playlist, supersedes it, and its downloads stop. Its final answer still goes
  // out (the application drops answers of superseded loads), so the load ends as every load does.
  StillWanted current_load() const {
    if (!job_.loads) return {};
    return [loads = job_.loads, playlist = job_.playlist_id, seq = job_.load_seq] {
      return loads->is_current(playlist, seq);
    };
  }

  LoadJob& job_;
  const StillWanted current_ = current_load();
  bool finished_ = false;
  std::optional<HeadStartRead> ahead_;
};

}  // namespace

Result<std::string> read_playlist_file(const std::string& path, uint64_t limit) {
  const auto failure = [](const std::string& reason) {
    return Result<std::string>::failure("Couldn't open the playlist file: " + reason);
  };
  // Only a regular file is read: a named pipe without a writer would hold the load for ever, and a
  // device such as /dev/zero never ends. For such a path the reason is not a system error's text.
  Result<int> opened = open_regular_file(path);
  if (!opened) return failure(opened.error());
  const int fd = opened.value();
  // One read of the size the file announces into a buffer that also holds a small probe: growing the
  // text piece by piece would copy a big file over and over and hold twice its size.
  constexpr size_t kProbe = 4096;
  constexpr size_t kPiece = 1 << 20;
  struct stat info {};
  const size_t announced = ::fstat(fd, &info) == 0 && info.st_size > 0
                               ? static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(info.st_size), limit))
                               : 0;
  std::string bytes;
  bytes.reserve(announced + kProbe);
  advise_huge_pages(bytes.data(), bytes.capacity());  // far fewer first touches for a big file
  bytes.resize(announced);
  size_t filled = 0;
  while (filled < limit) {
    if (filled == bytes.size()) {
      // Everything announced is read: probe for more (a file that grew, or one without a size), then go
      // on in bigger pieces while there is more.
      const size_t want = filled == announced ? kProbe : kPiece;
      bytes.resize(filled + static_cast<size_t>(std::min<uint64_t>(want, limit - filled)));
    }
    const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      return failure(std::generic_category().message(error));
    }
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  ::close(fd);
  bytes.resize(filled);
  return bytes;
}

Result<Catalog> import_playlist_file(const std::string& path) {
  Result<std::string> bytes = read_playlist_file(path);
  if (!bytes.ok()) return ErrorText{bytes.error()};
  std::string& raw = bytes.value();
  // Most files are valid UTF-8 already; the byte-wise repair runs only for those that are not.
  if (simdjson::validate_utf8(raw.data(), raw.size())) return parse_m3u_consuming(raw);
  std::string repaired = utf8_lossy(raw);
  std::string().swap(raw);
  return parse_m3u_consuming(repaired);
}

bool catalog_is_stale(int64_t fetched_at, int64_t now) {
  // Compared without overflow: a cache from far in the future is simply not stale.
  return now > fetched_at && static_cast<uint64_t>(now) - static_cast<uint64_t>(fetched_at) >
                                 static_cast<uint64_t>(kCatalogStaleSeconds);
}

void run_playlist_load(LoadJob job) {
  PlaylistLoad load(job);
  try {
    load.run();
  } catch (const std::exception& error) {
    try {
      load.fail_if_unfinished(error.what());
    } catch (...) {
    }
  } catch (...) {
    try {
      load.fail_if_unfinished("unexpected failure");
    } catch (...) {
    }
  }
}
