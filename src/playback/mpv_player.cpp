#include "playback/mpv_player.hpp"

#include <clocale>
#include <cstring>
#include <utility>

#include "platform/window.hpp"
#include "playback/c_string.hpp"
#include "playback/stream_address.hpp"
#include "text/utf8_text.hpp"

namespace {

constexpr const char* kCouldNotStart = "The built-in player couldn't start.";

// libmpv's threads call this for player news and new video frames. It only asks for a repaint: events
// are drained and frames rendered on the GUI thread. Nothing may unwind back into libmpv.
void on_mpv_wakeup(void* data) noexcept {
  if (!data) return;
  const WakerHandle& waker = *static_cast<const WakerHandle*>(data);
  if (waker) waker->request_repaint();
}

// mpv_create refuses to run unless numbers are read and written the C way.
void keep_c_numeric_locale() {
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  if (!current || std::strcmp(current, "C") != 0) std::setlocale(LC_NUMERIC, "C");
}

}  // namespace

Result<std::shared_ptr<MpvPlayer>> MpvPlayer::create(WakerHandle waker, double volume, double sub_scale,
                                                     const MpvSetup& setup) {
  using Created = Result<std::shared_ptr<MpvPlayer>>;
  auto library = load_mpv_library(setup.places ? *setup.places : standard_library_places(setup.data_dir));
  if (!library) return Created::failure(library.error());
  auto entry = resolve_mpv_entry_points(library.value());
  if (!entry) return Created::failure(entry.error());
  const MpvEntryPoints& mpv = entry.value();

  keep_c_numeric_locale();
  mpv_handle* handle = mpv.mpv_create();
  if (!handle) return Created::failure(kCouldNotStart);

  std::vector<MpvOption> options = player_options(volume, sub_scale);
  options.insert(options.end(), setup.extra_options.begin(), setup.extra_options.end());
  for (const auto& option : options) {
    mpv.mpv_set_option_string(handle, to_c_string(option.name).c_str(), to_c_string(option.value).c_str());
  }
  if (mpv.mpv_initialize(handle) < 0) {
    mpv.mpv_terminate_destroy(handle);
    return Created::failure(kCouldNotStart);
  }

  auto wakeup = std::make_unique<WakerHandle>(std::move(waker));
  mpv.mpv_set_wakeup_callback(handle, on_mpv_wakeup, wakeup.get());
  return std::shared_ptr<MpvPlayer>(new MpvPlayer(std::move(library).value(), mpv, handle, std::move(wakeup)));
}

MpvPlayer::MpvPlayer(SharedLibrary library, MpvEntryPoints entry, mpv_handle* handle,
                     std::unique_ptr<WakerHandle> wakeup)
    : entry_(entry), library_(std::move(library)), handle_(handle), wakeup_(std::move(wakeup)) {}

// The exit path shuts the player down first. Should a player be released without that, the instance
// must still go before the handle to the library is let go.
MpvPlayer::~MpvPlayer() {
  if (handle_) shutdown(gl_context_current());
}

void MpvPlayer::shutdown(bool gl_context_current) {
  std::lock_guard lock(render_mutex_);
  free_render_state(render_, gl_context_current);
  if (handle_) {
    entry_.mpv_terminate_destroy(handle_);
    // Some of libmpv's own threads may still be on their way out through its code when
    // mpv_terminate_destroy returns: unmapping the library under them crashes the program.
    library_.keep_loaded();
  }
  handle_ = nullptr;
  waiting_for_video_.reset();
  render_.failed = true;
}

void MpvPlayer::set_property(std::string_view name, std::string_view value) {
  if (!handle_) return;
  entry_.mpv_set_property_string(handle_, to_c_string(name).c_str(), to_c_string(value).c_str());
}

void MpvPlayer::command(const std::vector<std::string>& words) { command_status(words); }

int MpvPlayer::command_status(const std::vector<std::string>& words) {
  if (!handle_) return MPV_ERROR_UNINITIALIZED;
  if (!words.empty() && words.front() == "stop") {
    std::lock_guard lock(render_mutex_);
    waiting_for_video_.reset();
  }
  std::vector<std::string> texts = to_c_strings(words);
  std::vector<const char*> arguments;
  arguments.reserve(texts.size() + 1);
  for (const auto& text : texts) arguments.push_back(text.c_str());
  arguments.push_back(nullptr);
  return entry_.mpv_command(handle_, arguments.data());
}

std::optional<double> MpvPlayer::get_double(std::string_view name) {
  if (!handle_) return std::nullopt;
  double value = 0.0;
  if (entry_.mpv_get_property(handle_, to_c_string(name).c_str(), MPV_FORMAT_DOUBLE, &value) < 0) return std::nullopt;
  return value;
}

bool MpvPlayer::get_flag(std::string_view name) {
  if (!handle_) return false;
  int value = 0;
  return entry_.mpv_get_property(handle_, to_c_string(name).c_str(), MPV_FORMAT_FLAG, &value) >= 0 && value != 0;
}

std::optional<int64_t> MpvPlayer::get_int64(std::string_view name) {
  if (!handle_) return std::nullopt;
  int64_t value = 0;
  if (entry_.mpv_get_property(handle_, to_c_string(name).c_str(), MPV_FORMAT_INT64, &value) < 0) return std::nullopt;
  return value;
}

std::optional<std::string> MpvPlayer::get_string(std::string_view name) {
  if (!handle_) return std::nullopt;
  char* text = entry_.mpv_get_property_string(handle_, to_c_string(name).c_str());
  if (!text) return std::nullopt;
  std::string copy = utf8_lossy(text);
  entry_.mpv_free(text);
  return copy;
}

void MpvPlayer::set_volume(double volume) { set_property("volume", whole_number_text(volume)); }

void MpvPlayer::set_mute(bool muted) { set_property("mute", muted ? "yes" : "no"); }

void MpvPlayer::set_pause(bool paused) { set_property("pause", paused ? "yes" : "no"); }

void MpvPlayer::seek_absolute(double seconds) { command({"seek", shortest_number_text(seconds), "absolute"}); }

void MpvPlayer::seek_relative(double seconds) { command({"seek", shortest_number_text(seconds), "relative"}); }

void MpvPlayer::play(std::string_view address, std::string_view title) {
  if (!handle_) return;
  std::string target = to_c_string(address);
  if (!is_playable_address(target)) {
    command({"stop"});  // what played before ends, as a load would have ended it
    own_events_.push_back(PlayerEvent::error(kUnplayableAddress));
    return;
  }
  {
    std::lock_guard lock(render_mutex_);
    if (!render_.context && !render_.failed && gl_context_current()) ensure_render_context(render_);
    if (!render_.context && !render_.failed) {
      waiting_for_video_ = PendingPlay{target, std::string(title)};
      return;
    }
    waiting_for_video_.reset();
  }
  load(target, std::string(title));
}

void MpvPlayer::load(const std::string& address, const std::string& title) {
  set_property("force-media-title", title);  // before the load, so the new file carries it from the start
  command({"loadfile", address, "replace"});
  set_pause(false);
}

std::vector<PlayerEvent> MpvPlayer::drain_events() {
  std::vector<PlayerEvent> events;
  while (handle_) {
    mpv_event* event = entry_.mpv_wait_event(handle_, 0.0);
    if (!event || event->event_id == MPV_EVENT_NONE) break;
    if (event->event_id == MPV_EVENT_START_FILE) {
      events.push_back({PlayerEvent::StartFile, {}});
    } else if (event->event_id == MPV_EVENT_FILE_LOADED) {
      events.push_back({PlayerEvent::FileLoaded, {}});
    } else if (event->event_id == MPV_EVENT_END_FILE && event->data) {
      const auto& end = *static_cast<const mpv_event_end_file*>(event->data);
      // Stop (replaced or stopped), quit and redirect (a playlist or HLS master handing over to its
      // entries) are no ends the user should see.
      if (end.reason == MPV_END_FILE_REASON_EOF) {
        events.push_back({PlayerEvent::EndOfFile, {}});
      } else if (end.reason == MPV_END_FILE_REASON_ERROR) {
        const char* text = entry_.mpv_error_string(end.error);
        events.push_back(PlayerEvent::error(utf8_lossy(text ? text : "")));
      }
    }
  }
  // The program's own reports come from play() calls, after anything libmpv had queued before them.
  for (auto& event : own_events_) events.push_back(std::move(event));
  own_events_.clear();
  return events;
}

bool MpvPlayer::rendered_recently() const { return rendered_recently_at((*wakeup_)->now()); }

bool MpvPlayer::rendered_recently_at(double now) const {
  std::lock_guard lock(last_render_mutex_);
  if (!last_render_) return false;
  return now - *last_render_ < 1.0;
}

void MpvPlayer::note_paint() {
  std::lock_guard lock(last_render_mutex_);
  last_render_ = (*wakeup_)->now();
}
