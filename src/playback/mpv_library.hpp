#pragma once
// Finding and loading the libmpv player library at run time, and resolving its entry points. The program
// never links libmpv: without it, every item plays in an external player.
#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.hpp"

inline constexpr const char* kMpvLibraryName = "libmpv.so.2";

// A loaded shared library; unloaded (dlclose) when the holder goes, unless it is to be kept.
class SharedLibrary {
 public:
  SharedLibrary() = default;
  SharedLibrary(void* handle, std::filesystem::path file) : handle_(handle), file_(std::move(file)) {}
  ~SharedLibrary() { unload(); }
  SharedLibrary(SharedLibrary&& other) noexcept;
  SharedLibrary& operator=(SharedLibrary&& other) noexcept;
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  void* handle() const { return handle_; }
  const std::filesystem::path& file() const { return file_; }  // as it was asked for
  void unload();
  // The library stays mapped for the rest of the run: unloading only lets go of the handle.
  void keep_loaded() { kept_ = true; }

 private:
  void* handle_ = nullptr;
  std::filesystem::path file_;
  bool kept_ = false;
};

// Where the library is looked for, in order: the files first (each only when it is a regular file), then
// `system_name` through the system's library search (skipped when empty).
struct LibraryPlaces {
  std::vector<std::filesystem::path> files;
  std::string system_name = kMpvLibraryName;
};

// "libmpv.so.2" and "libmpv.so" in `program_dir` (when known), "libmpv.so.2" in `data_dir` when that is
// absolute, then the system search.
LibraryPlaces library_places(const std::optional<std::filesystem::path>& program_dir,
                             const std::filesystem::path& data_dir);
// The same with the folder of the running program (/proc/self/exe).
LibraryPlaces standard_library_places(const std::filesystem::path& data_dir);

// The first candidate that exists as a regular file and loads; load errors of single candidates are
// dropped.
std::optional<SharedLibrary> load_first_library(const std::vector<std::filesystem::path>& candidates);

// The candidates, then the system name; "libmpv.so.2 wasn't found next to the app." when none loads.
Result<SharedLibrary> load_mpv_library(const LibraryPlaces& places);

// Loads the library from the standard places ahead of the player, which then finds it mapped; it stays
// loaded for the run, as it does once a player was made. A failure is left for the player to report.
void preload_mpv_library(const std::filesystem::path& data_dir);

// The 17 entry points of libmpv's client and render interfaces that the player uses.
struct MpvEntryPoints {
  decltype(&::mpv_create) mpv_create = nullptr;
  decltype(&::mpv_initialize) mpv_initialize = nullptr;
  decltype(&::mpv_set_option_string) mpv_set_option_string = nullptr;
  decltype(&::mpv_set_property_string) mpv_set_property_string = nullptr;
  decltype(&::mpv_command) mpv_command = nullptr;
  decltype(&::mpv_get_property) mpv_get_property = nullptr;
  decltype(&::mpv_get_property_string) mpv_get_property_string = nullptr;
  decltype(&::mpv_free) mpv_free = nullptr;
  decltype(&::mpv_wait_event) mpv_wait_event = nullptr;
  decltype(&::mpv_set_wakeup_callback) mpv_set_wakeup_callback = nullptr;
  decltype(&::mpv_error_string) mpv_error_string = nullptr;
  decltype(&::mpv_terminate_destroy) mpv_terminate_destroy = nullptr;
  decltype(&::mpv_render_context_create) mpv_render_context_create = nullptr;
  decltype(&::mpv_render_context_set_update_callback) mpv_render_context_set_update_callback = nullptr;
  decltype(&::mpv_render_context_render) mpv_render_context_render = nullptr;
  decltype(&::mpv_render_context_free) mpv_render_context_free = nullptr;
  decltype(&::mpv_render_context_update) mpv_render_context_update = nullptr;
};

// Looks the entry points up in order; at the first missing one, "libmpv.so.2 is incomplete ({name}:
// dlsym failed)".
Result<MpvEntryPoints> resolve_mpv_entry_points(const SharedLibrary& library);
