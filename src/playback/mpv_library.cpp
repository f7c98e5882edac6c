/*
 * Finds libmpv among candidate files and then through the system search, loads it with dlopen, and
 * resolves the entry points the player calls. library_places builds the ordered file list,
 * load_mpv_library tries those files and then the system name, and resolve_mpv_entry_points fills
 * MpvEntryPoints from the resulting handle, so the SharedLibrary must stay alive as long as those
 * pointers are used. SharedLibrary owns the dlopen handle and closes it on destruction unless
 * keep_loaded was called, in which case the handle is only dropped. preload_mpv_library runs the
 * same search early and keeps whatever it finds mapped.
 */
#include "playback/mpv_library.hpp"

#include <dlfcn.h>
#include <sys/stat.h>

#include <utility>

namespace fs = std::filesystem;

// The source is left with a null handle and kept_ false, so its destructor's unload does nothing.
SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), file_(std::move(other.file_)),
      kept_(std::exchange(other.kept_, false)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
  if (this != &other) {
    // This holder's own library is released first, following its own kept_ flag, before it takes
    // over the other one's.
    unload();
    handle_ = std::exchange(other.handle_, nullptr);
    file_ = std::move(other.file_);
    kept_ = std::exchange(other.kept_, false);
  }
  return *this;
}

// dlclose runs only for a held handle that is not kept; either way the holder ends empty and can
// take a new library.
void SharedLibrary::unload() {
  if (handle_ && !kept_) dlclose(handle_);
  handle_ = nullptr;
  kept_ = false;
}

// Example: program_dir "/opt/app" and data_dir "/data" give "/opt/app/libmpv.so.2",
// "/opt/app/libmpv.so" and "/data/libmpv.so.2", in that order; system_name keeps its default, so
// the system search comes last.
LibraryPlaces library_places(const std::optional<fs::path>& program_dir, const fs::path& data_dir) {
  LibraryPlaces places;
  if (program_dir && !program_dir->empty()) {
    places.files.push_back(*program_dir / kMpvLibraryName);
    places.files.push_back(*program_dir / "libmpv.so");
  }
  // A relative data folder would depend on the current folder: never load a library from there.
  if (data_dir.is_absolute()) places.files.push_back(data_dir / kMpvLibraryName);
  return places;
}

LibraryPlaces standard_library_places(const fs::path& data_dir) {
  std::error_code error;
  // /proc/self/exe links to the running program's file; when it can't be read, only the data
  // folder and the system search remain.
  fs::path program = fs::read_symlink("/proc/self/exe", error);
  std::optional<fs::path> program_dir;
  if (!error && program.has_parent_path()) program_dir = program.parent_path();
  return library_places(program_dir, data_dir);
}

namespace {

bool is_loadable_file(const fs::path& path) {
  struct stat info {};
  // stat follows symlinks, so a link to a regular file counts; missing paths and directories are
  // skipped before dlopen is tried.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<SharedLibrary> load(const fs::path& file) {
  // RTLD_NOW resolves all of the library's symbols at load, so an unusable file fails here;
  // RTLD_LOCAL keeps its symbols out of the lookup for libraries loaded later.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // Reading the message clears it, so a later dlerror call doesn't pick up this candidate's
    // failure.
    dlerror();  // this candidate's error is not reported
    return std::nullopt;
  }
  return SharedLibrary(handle, file);
}

}  // namespace

std::optional<SharedLibrary> load_first_library(const std::vector<fs::path>& candidates) {
  for (const auto& candidate : candidates) {
    if (!is_loadable_file(candidate)) continue;
    if (auto library = load(candidate)) return library;
  }
  return std::nullopt;
}

Result<SharedLibrary> load_mpv_library(const LibraryPlaces& places) {
  if (auto library = load_first_library(places.files)) return std::move(*library);
  if (!places.system_name.empty()) {
    // The bare name goes to dlopen without the regular-file check, so the system's library search
    // path decides where it comes from.
    if (auto library = load(places.system_name)) return std::move(*library);
  }
  return Result<SharedLibrary>::failure(std::string(kMpvLibraryName) + " wasn't found next to the app.");
}

void preload_mpv_library(const fs::path& data_dir) {
  // On failure nothing happens here. On success the temporary SharedLibrary is marked kept, so its
  // destructor drops the handle without unmapping the library.
  if (auto library = load_mpv_library(standard_library_places(data_dir))) library.value().keep_loaded();
}

namespace {

// Looks up `name` into `slot`; the failure text names the entry point.
template <class Fn>
std::optional<std::string> resolve(void* handle, const char* name, Fn& slot) {
  // Clears any older error so the dlerror after dlsym reflects only this lookup.
  dlerror();
  void* address = dlsym(handle, name);
  if (address) {
    slot = reinterpret_cast<Fn>(address);
    return std::nullopt;
  }
  // dlerror tells a real lookup failure apart from a symbol that resolved to null; both are
  // reported as an incomplete library.
  const char* reason = dlerror() ? "dlsym failed" : "dlsym failed, but system did not report the error";
  return std::string(kMpvLibraryName) + " is incomplete (" + name + ": " + reason + ")";
}

}  // namespace

Result<MpvEntryPoints> resolve_mpv_entry_points(const SharedLibrary& library) {
  MpvEntryPoints entry;
  void* h = library.handle();
  std::optional<std::string> missing;
// Once one lookup has failed, later uses skip their lookups, so `missing` names the first missing
// entry point.
#define KALDORA_RESOLVE(name) \
  if (!missing) missing = resolve(h, #name, entry.name);
  KALDORA_RESOLVE(mpv_create)
  KALDORA_RESOLVE(mpv_initialize)
  KALDORA_RESOLVE(mpv_set_option_string)
  KALDORA_RESOLVE(mpv_set_property_string)
  KALDORA_RESOLVE(mpv_command)
  KALDORA_RESOLVE(mpv_get_property)
  KALDORA_RESOLVE(mpv_get_property_string)
  KALDORA_RESOLVE(mpv_free)
  KALDORA_RESOLVE(mpv_wait_event)
  KALDORA_RESOLVE(mpv_set_wakeup_callback)
  KALDORA_RESOLVE(mpv_error_string)
  KALDORA_RESOLVE(mpv_terminate_destroy)
  KALDORA_RESOLVE(mpv_render_context_create)
  KALDORA_RESOLVE(mpv_render_context_set_update_callback)
  KALDORA_RESOLVE(mpv_render_context_render)
  KALDORA_RESOLVE(mpv_render_context_free)
  KALDORA_RESOLVE(mpv_render_context_update)
#undef KALDORA_RESOLVE
  if (missing) return Result<MpvEntryPoints>::failure(*missing);
  return entry;
}
