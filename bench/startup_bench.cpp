// Start-up as a user sees it, timed from outside through the X server against a bare GLFW + OpenGL 3.3
// window program, and against the same window that loads and starts the player library before its first
// frame, as the program does. Needs an X display (DISPLAY).
//
// 1. Empty data folder, the program and the two bare windows started in turn for several rounds: the
//    time from the start to the window being mapped, to the first frame (the screen at the sidebar's
//    logo no longer black, read from the root window), and the resident memory 3 s after the start.
// 2. A library whose active playlist is a generated M3U file of 100,000 entries (and of a million):
//    the time from the start to the catalogue on screen (the item counts drawn in the sidebar), the
//    peak memory of that first import once its cache file is written, and the same start again with
//    the cache file in place.
// 3. The same library with a film named with 10 MiB starred and last watched (as an import of this
//    version keeps it, and as an older version stored it, whole), against the library without it: the
//    time from the start to the first frame.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <malloc.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "bench_timing.hpp"
#include "provider/m3u_import.hpp"
#include "store/store.hpp"
#include "support/m3u_sample.hpp"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultRounds = 7;
constexpr int kDefaultCatalogRounds = 3;
constexpr int kDefaultMillionRounds = 1;
constexpr int kDefaultHugeNameRounds = 5;
constexpr auto kMemoryAfterStart = std::chrono::seconds(3);
constexpr auto kMapTimeout = std::chrono::seconds(60);
constexpr auto kFirstFrameTimeout = std::chrono::seconds(120);  // a busy machine can take that long
constexpr auto kCatalogTimeout = std::chrono::seconds(240);
constexpr auto kPollPause = std::chrono::milliseconds(2);

// Where the interface is, in window coordinates: a point inside the brand tile at the top of the
// sidebar, and the strip at the right end of the sidebar rows "Live TV", "Movies" and "Series" where
// their item counts are drawn (sidebar fill until a catalogue is shown).
constexpr int kLogoX = 30, kLogoY = 30;
constexpr int kCountsLeft = 170, kCountsRight = 222, kCountsTop = 236, kCountsBottom = 356;

struct Round {
  double seconds_to_map = 0;
  double seconds_to_first_frame = 0;
  double peak_megabytes = 0;
  double resident_megabytes = 0;
};

// A private home and data folder for one start; the environment is the child's.
struct Home {
  std::filesystem::path root;
  Home() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kaldora-start-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    setenv("KALDORA_DATA_DIR", (root / "data").c_str(), 1);
  }
  ~Home() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  std::filesystem::path cache_file() const { return root / "data" / "cache" / "playlist-1.json"; }
};

// A library whose only, active playlist is the M3U file at `path`.
Store library_of(const std::filesystem::path& path) {
  Store store;
  Playlist playlist;
  playlist.id = 1;
  playlist.name = "Bench";
  playlist.source = M3uFileSource{path.string()};
  store.playlists.push_back(playlist);
  store.active = 1;
  store.next_id = 1;
  return store;
}

void write_library(const std::filesystem::path& path) {
  if (!save_library(library_of(path)).ok()) std::abort();
}

std::string huge_name() {
  std::string name;
  while (name.size() < (10u << 20)) name += "The Director's Extended Cut ";
  return name;
}

Item saved_movie(size_t i) {
  Item item;
  item.kind = Kind::Movie;
  item.key = "http://tv.example/films/" + std::to_string(i) + ".mkv";
  item.url = item.key;
  item.name = "Movie " + std::to_string(i) + " (2019)";
  item.group = "Films";
  return item;
}

// How the library holds the film with the huge name, if at all.
enum class HugeName { Absent, Imported, WholeFromOlderVersion };

// A library whose active playlist is the M3U file at `path`, with 40 favourites and a full history;
// the film with the huge name starred and watched last unless `huge` is Absent.
void write_saved_library(const std::filesystem::path& path, HugeName huge) {
  Store store = library_of(path);
  for (size_t i = 0; i < 40; ++i) store.toggle_favorite(1, saved_movie(i));
  for (size_t i = 0; i < kRecentLimit; ++i) store.push_recent(1, saved_movie(100 + i), "");
  if (huge != HugeName::Absent) {
    const std::string name = huge_name();
    const Catalog imported =
        parse_m3u("#EXTM3U\n#EXTINF:-1 group-title=\"Films\"," + name + "\nhttp://tv.example/films/huge.mkv\n");
    Item film = imported.movies.items.at(0);
    if (huge == HugeName::WholeFromOlderVersion) film.name = name;
    store.toggle_favorite(1, film);
    store.push_recent(1, film, "");
  }
  if (!save_library(store).ok()) std::abort();
}

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Waits for the next top-level window of the display to be mapped; the window manager's frame when
// there is one.
std::optional<Window> wait_for_map(Display* display, Clock::time_point deadline) {
  while (Clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect) return event.xmap.window;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return std::nullopt;
}

// The root coordinates of the client area: the largest child of a window manager's frame, else the
// mapped window itself.
std::pair<int, int> client_origin(Display* display, Window mapped) {
  Window client = mapped;
  Window root_return = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, mapped, &root_return, &parent, &children, &count)) {
    long best = 0;
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
      const long area = static_cast<long>(attributes.width) * attributes.height;
      if (area > best) {
        best = area;
        client = children[i];
      }
    }
    if (children) XFree(children);
  }
  int x = 0, y = 0;
  Window ignored = 0;
  XTranslateCoordinates(display, client, DefaultRootWindow(display), 0, 0, &x, &y, &ignored);
  return {x, y};
}

// True when some pixel of the screen rectangle has a channel above `threshold` (0-255).
bool any_pixel_above(Display* display, int x, int y, int width, int height, int threshold) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
  if (!image) return false;
  bool found = false;
  for (int row = 0; row < height && !found; ++row) {
    for (int column = 0; column < width && !found; ++column) {
      const unsigned long pixel = XGetPixel(image, column, row);
      const int red = (pixel >> 16) & 0xff, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
      found = std::max({red, green, blue}) > threshold;
    }
  }
  XDestroyImage(image);
  return found;
}

// Polls until `seen` or the deadline; the seconds since `start` when seen.
std::optional<double> poll_until(const std::function<bool()>& seen, Clock::time_point start,
                                 Clock::time_point deadline) {
  while (Clock::now() < deadline) {
    if (seen()) return since(start);
    std::this_thread::sleep_for(kPollPause);
  }
  return std::nullopt;
}

// A figure of the process's /proc status ("VmHWM:" the peak resident set, "VmRSS:" the current one) in
// megabytes.
double status_megabytes(pid_t pid, std::string_view field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with(field)) return std::strtod(line.c_str() + field.size(), nullptr) / 1024.0;
  return 0;
}

void stop(pid_t pid) {
  kill(pid, SIGTERM);
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// A started program whose window has been mapped, with the root coordinates of its client area.
struct Started {
  pid_t pid = -1;
  Clock::time_point start;
  double seconds_to_map = 0;
  int x = 0, y = 0;
};

std::optional<Started> start_program(Display* display, const char* program, const char* argument = nullptr) {
  Window root = DefaultRootWindow(display);
  // The pointer stays clear of the window, so that no row is drawn hovered.
  XWarpPointer(display, None, root, 0, 0, 0, 0, DisplayWidth(display, DefaultScreen(display)) - 1,
               DisplayHeight(display, DefaultScreen(display)) - 1);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, True);  // forget earlier events
  char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
  Started started;
  started.start = Clock::now();
  if (posix_spawn(&started.pid, program, nullptr, nullptr, argv, environ) != 0) return std::nullopt;
  const auto mapped = wait_for_map(display, started.start + kMapTimeout);
  started.seconds_to_map = since(started.start);
  XSelectInput(display, root, NoEventMask);
  if (!mapped) {
    stop(started.pid);
    return std::nullopt;
  }
  std::tie(started.x, started.y) = client_origin(display, *mapped);
  return started;
}

std::optional<double> wait_for_first_frame(Display* display, const Started& started) {
  return poll_until([&] { return any_pixel_above(display, started.x + kLogoX, started.y + kLogoY, 1, 1, 8); },
                    started.start, started.start + kFirstFrameTimeout);
}

std::optional<double> wait_for_counts(Display* display, const Started& started) {
  return poll_until(
      [&] {
        return any_pixel_above(display, started.x + kCountsLeft, started.y + kCountsTop, kCountsRight - kCountsLeft,
                               kCountsBottom - kCountsTop, 60);
      },
      started.start, started.start + kCatalogTimeout);
}

std::optional<Round> start_once(Display* display, const char* program, const char* argument) {
  Home home;
  auto started = start_program(display, program, argument);
  if (!started) return std::nullopt;
  Round round;
  round.seconds_to_map = started->seconds_to_map;
  const auto first_frame = wait_for_first_frame(display, *started);
  round.seconds_to_first_frame = first_frame.value_or(0);
  std::this_thread::sleep_until(started->start + kMemoryAfterStart);
  round.peak_megabytes = status_megabytes(started->pid, "VmHWM:");
  round.resident_megabytes = status_megabytes(started->pid, "VmRSS:");
  stop(started->pid);
  if (!first_frame) return std::nullopt;
  return round;
}

// One playlist size: its text, the parse time and the bytes its catalogue holds.
struct BenchPlaylist {
  size_t entries = 0;
  std::string text;
  double parse_seconds = 0;
  double catalog_megabytes = 0;
};

double own_resident_megabytes() { return status_megabytes(getpid(), "VmRSS:"); }

BenchPlaylist make_playlist(size_t entries, int parse_runs) {
  BenchPlaylist playlist;
  playlist.entries = entries;
  playlist.text = make_m3u_sample(entries);
  std::vector<double> parses;
  for (int i = 0; i < parse_runs; ++i) {
    malloc_trim(0);
    const double before = own_resident_megabytes();
    const auto start = Clock::now();
    Catalog catalog = parse_m3u(playlist.text);
    parses.push_back(since(start));
    malloc_trim(0);  // what the parse let go of is not the catalogue's
    playlist.catalog_megabytes = std::max(playlist.catalog_megabytes, own_resident_megabytes() - before);
  }
  playlist.parse_seconds = median(parses);
  return playlist;
}

struct CatalogRound {
  double first_frame = 0;
  double on_screen = 0;
  double cache_written = 0;
  double import_peak_megabytes = 0;
  double cached_first_frame = 0;  // the next start, from the cache file
  double cached_on_screen = 0;
};

std::optional<CatalogRound> catalog_round(Display* display, const BenchPlaylist& playlist) {
  Home home;
  const auto file = home.root / "playlist.m3u";
  std::ofstream(file, std::ios::binary) << playlist.text;
  write_library(file);
  CatalogRound round;
  {
    auto started = start_program(display, KALDORA_PROGRAM);
    if (!started) return std::nullopt;
    const auto first_frame = wait_for_first_frame(display, *started);
    const auto on_screen = wait_for_counts(display, *started);
    // The import is over when its cache file is in place and no temporary file is left.
    const auto written = poll_until(
        [&] {
          std::error_code error;
          auto temporary = home.cache_file();
          temporary.replace_extension("tmp");
          return std::filesystem::exists(home.cache_file(), error) && !std::filesystem::exists(temporary, error);
        },
        started->start, started->start + kCatalogTimeout);
    round.import_peak_megabytes = status_megabytes(started->pid, "VmHWM:");
    stop(started->pid);
    if (!first_frame || !on_screen || !written) return std::nullopt;
    round.first_frame = *first_frame;
    round.on_screen = *on_screen;
    round.cache_written = *written;
  }
  // The GL driver keeps the shaders it compiled in the cache folder, which would make the next start's
  // first frame sooner too; without them, the two starts differ only in the catalogue's cache file.
  std::error_code ignored;
  std::filesystem::remove_all(home.root / "cache" / "mesa_shader_cache", ignored);
  auto again = start_program(display, KALDORA_PROGRAM);
  if (!again) return std::nullopt;
  const auto cached_first_frame = wait_for_first_frame(display, *again);
  const auto cached = wait_for_counts(display, *again);
  stop(again->pid);
  if (!cached_first_frame || !cached) return std::nullopt;
  round.cached_first_frame = *cached_first_frame;
  round.cached_on_screen = *cached;
  return round;
}

struct CatalogSummary {
  double first_frame = 0, on_screen = 0, cache_written = 0, peak = 0, cached_first_frame = 0, cached = 0;
};

std::optional<CatalogSummary> time_catalog(Display* display, const BenchPlaylist& playlist, int rounds) {
  std::vector<double> first_frame, on_screen, written, peak, cached_first_frame, cached;
  for (int i = 0; i < rounds; ++i) {
    const auto round = catalog_round(display, playlist);
    if (!round) {
      std::fprintf(stderr, "startup_bench: the catalogue of %zu entries did not show\n", playlist.entries);
      return std::nullopt;
    }
    std::printf("%zu entries, round %d: first frame %6.0f ms, catalogue on screen %7.0f ms, cache written %7.0f ms, "
                "peak %6.1f MB; next start (cache): first frame %6.0f ms, on screen %6.0f ms\n",
                playlist.entries, i + 1, round->first_frame * 1e3, round->on_screen * 1e3, round->cache_written * 1e3,
                round->import_peak_megabytes, round->cached_first_frame * 1e3, round->cached_on_screen * 1e3);
    first_frame.push_back(round->first_frame);
    on_screen.push_back(round->on_screen);
    written.push_back(round->cache_written);
    peak.push_back(round->import_peak_megabytes);
    cached_first_frame.push_back(round->cached_first_frame);
    cached.push_back(round->cached_on_screen);
  }
  return CatalogSummary{median(first_frame), median(on_screen),          median(written),
                        median(peak),        median(cached_first_frame), median(cached)};
}

// The first frame of a start with the library `huge` says, in a home of its own.
std::optional<double> saved_library_first_frame(Display* display, const std::string& playlist_text, HugeName huge) {
  Home home;
  const auto file = home.root / "playlist.m3u";
  std::ofstream(file, std::ios::binary) << playlist_text;
  write_saved_library(file, huge);
  auto started = start_program(display, KALDORA_PROGRAM);
  if (!started) return std::nullopt;
  const auto first_frame = wait_for_first_frame(display, *started);
  stop(started->pid);
  return first_frame;
}

// Section 3: rounds of the three libraries in turn; false when a start showed no frame.
bool time_huge_stored_name(Display* display, int rounds) {
  const std::string playlist = make_m3u_sample(1000);
  struct Variant {
    const char* label;
    HugeName huge;
    std::vector<double> frames;
  };
  std::vector<Variant> variants = {{"ordinary library", HugeName::Absent, {}},
                                   {"10 MiB name, imported", HugeName::Imported, {}},
                                   {"10 MiB name, older file", HugeName::WholeFromOlderVersion, {}}};
  for (int i = 0; i < rounds; ++i) {
    for (Variant& variant : variants) {
      const auto frame = saved_library_first_frame(display, playlist, variant.huge);
      if (!frame) {
        std::fprintf(stderr, "startup_bench: the start with the %s showed no frame\n", variant.label);
        return false;
      }
      std::printf("round %d %-26s first frame %6.0f ms\n", i + 1, variant.label, *frame * 1e3);
      variant.frames.push_back(*frame);
    }
  }
  const double ordinary = median(variants[0].frames);
  for (const Variant& variant : variants) {
    std::printf("medians of %d rounds, %-26s first frame %.0f ms, ratio %.2f\n", rounds, variant.label,
                median(variant.frames) * 1e3, median(variant.frames) / ordinary);
  }
  std::printf("ratio first_frame_with_huge_stored_name_vs_ordinary = %.2f (goal <= 1.2)\n",
              median(variants[1].frames) / ordinary);
  // The whole name is read once: the start bounds it, and the next save writes the bounded library.
  std::printf("ratio first_frame_with_huge_name_from_older_file_vs_ordinary = %.2f (once, the first start after "
              "an older version)\n",
              median(variants[2].frames) / ordinary);
  return true;
}

int argument(int argc, char** argv, int index, int fallback) {
  return argc > index ? std::max(0, std::atoi(argv[index])) : fallback;
}

}  // namespace

// Arguments: rounds of the empty start (7), rounds with the 100,000-entry playlist (3), rounds with the
// million-entry playlist (1; 0 leaves it out), rounds with the huge stored name (5; 0 leaves it out).
int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each line as it comes: a run takes minutes
  const int rounds = std::max(1, argument(argc, argv, 1, kDefaultRounds));
  const int catalog_rounds = argument(argc, argv, 2, kDefaultCatalogRounds);
  const int million_rounds = argument(argc, argv, 3, kDefaultMillionRounds);
  const int huge_name_rounds = argument(argc, argv, 4, kDefaultHugeNameRounds);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "startup_bench: no X display (set DISPLAY)\n");
    return 1;
  }
  // The three programs of a round, started in turn.
  struct Variant {
    const char* label;
    const char* program;
    const char* argument;
    std::vector<double> map, frame, peak, now;
  };
  std::vector<Variant> variants = {{"bare window", BARE_WINDOW_PROGRAM, nullptr, {}, {}, {}, {}},
                                   {"with player", BARE_WINDOW_PROGRAM, "--with-player", {}, {}, {}, {}},
                                   {"program", KALDORA_PROGRAM, nullptr, {}, {}, {}, {}}};
  for (int i = 0; i < rounds; ++i) {
    for (Variant& variant : variants) {
      const auto round = start_once(display, variant.program, variant.argument);
      if (!round) {
        std::fprintf(stderr, "startup_bench: %s did not show a frame\n", variant.label);
        return 1;
      }
      std::printf("round %d %-12s window mapped after %6.1f ms, first frame %6.1f ms; 3 s after start resident "
                  "%6.1f MB, peak %6.1f MB\n",
                  i + 1, variant.label, round->seconds_to_map * 1e3, round->seconds_to_first_frame * 1e3,
                  round->resident_megabytes, round->peak_megabytes);
      variant.map.push_back(round->seconds_to_map);
      variant.frame.push_back(round->seconds_to_first_frame);
      variant.peak.push_back(round->peak_megabytes);
      variant.now.push_back(round->resident_megabytes);
    }
  }
  const Variant& bare = variants[0];
  const Variant& with_player = variants[1];
  const Variant& program = variants[2];
  for (const Variant& variant : variants)
    std::printf("medians of %d rounds, %-12s mapped %.1f ms, first frame %.1f ms, resident %.1f MB (peak %.1f MB)\n",
                rounds, variant.label, median(variant.map) * 1e3, median(variant.frame) * 1e3, median(variant.now),
                median(variant.peak));
  const std::vector<double>& program_peak = program.peak;
  std::printf("ratio startup_vs_bare_window = %.2f (goal <= 1.2)\n", median(program.map) / median(bare.map));
  std::printf("ratio first_frame_vs_bare_window = %.2f (goal <= 1.5); resident 3 s after start %.1f MB against "
              "%.1f MB, ratio resident_vs_bare_window = %.2f (goal <= 2)\n",
              median(program.frame) / median(bare.frame), median(program.now), median(bare.now),
              median(program.now) / median(bare.now));
  std::printf("ratio first_frame_vs_window_with_player = %.2f (goal <= 1.3)\n",
              median(program.frame) / median(with_player.frame));
  std::printf("ratio resident_vs_window_with_player = %.2f (goal <= 1.4)\n",
              median(program.now) / median(with_player.now));

  std::optional<CatalogSummary> hundred_k;
  if (catalog_rounds > 0) {
    const BenchPlaylist playlist = make_playlist(100000, 5);
    hundred_k = time_catalog(display, playlist, catalog_rounds);
    if (!hundred_k) return 1;
    const double budget = hundred_k->first_frame + 2 * playlist.parse_seconds;
    std::printf("100,000 entries (%.1f MB file, catalogue %.1f MB), medians of %d rounds: first frame %.0f ms, "
                "parse_m3u alone %.0f ms, catalogue on screen %.0f ms, cache written %.0f ms, import peak %.1f MB; "
                "next start (cache): first frame %.0f ms, on screen %.0f ms\n",
                playlist.text.size() / 1e6, playlist.catalog_megabytes, catalog_rounds, hundred_k->first_frame * 1e3,
                playlist.parse_seconds * 1e3, hundred_k->on_screen * 1e3, hundred_k->cache_written * 1e3,
                hundred_k->peak, hundred_k->cached_first_frame * 1e3, hundred_k->cached * 1e3);
    std::printf("ratio catalog_on_screen_vs_first_frame_and_two_parses = %.2f (goal <= 1)\n",
                hundred_k->on_screen / budget);
    std::printf("ratio cached_start_on_screen_vs_first_start = %.2f (goal <= 0.8)\n",
                hundred_k->cached / hundred_k->on_screen);
    std::printf("ratio catalog_on_screen_vs_first_frame = %.2f (goal <= 1.1; first start, from the M3U file)\n",
                hundred_k->on_screen / hundred_k->first_frame);
    std::printf("ratio catalog_on_screen_vs_first_frame_second_start = %.2f (goal <= 1.1; from the cache)\n",
                hundred_k->cached / hundred_k->cached_first_frame);
  }
  if (million_rounds > 0) {
    const BenchPlaylist playlist = make_playlist(1000000, 1);
    const auto million = time_catalog(display, playlist, million_rounds);
    if (!million) return 1;
    const double empty_peak = median(program_peak);
    std::printf("1,000,000 entries (%.1f MB file, catalogue %.1f MB), medians of %d rounds: first frame %.0f ms, "
                "parse_m3u alone %.0f ms, catalogue on screen %.0f ms, cache written %.0f ms, import peak %.1f MB "
                "(empty program %.1f MB); next start (cache) on screen %.0f ms\n",
                playlist.text.size() / 1e6, playlist.catalog_megabytes, million_rounds, million->first_frame * 1e3,
                playlist.parse_seconds * 1e3, million->on_screen * 1e3, million->cache_written * 1e3, million->peak,
                empty_peak, million->cached * 1e3);
    if (hundred_k)
      std::printf("ratio catalog_on_screen_million_vs_100k = %.2f (goal <= 10)\n",
                  million->on_screen / hundred_k->on_screen);
    std::printf("ratio cached_start_on_screen_vs_first_start_million = %.2f (goal <= 0.7)\n",
                million->cached / million->on_screen);
    std::printf("ratio import_peak_vs_catalog = %.2f (goal <= 2: peak less the empty program's, over the "
                "catalogue's bytes)\n",
                (million->peak - empty_peak) / playlist.catalog_megabytes);
  }
  if (huge_name_rounds > 0 && !time_huge_stored_name(display, huge_name_rounds)) return 1;
  XCloseDisplay(display);
  return 0;
}
