// What the user changes in what plays: tracks, subtitle files and size, timing, speed, the sleep timer,
// the picture mode and screenshots. Each talks to the built-in player, keeps the user's lasting choices
// in the settings and confirms with a toast; without a built-in player only the sleep timer, the
// subtitle size and the picture mode still take effect.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/app.hpp"
#include "app/frame_steps.hpp"
#include "app/player/player_settings.hpp"
#include "playback/mpv_options.hpp"
#include "playback/player_control.hpp"
#include "playback/screenshot_name.hpp"
#include "playback/track_label.hpp"
#include "store/data_folder.hpp"

namespace {

constexpr double kMinSpeed = 0.25;
constexpr double kMaxSpeed = 4.0;
constexpr const char* kScreenshotFolder = "KALDORA VIEW";

// The track to select after `tracks` (all of one type): the one after the first selected, wrapping;
// the first when none is selected. `off_after_last` makes the position after the last one none.
std::optional<size_t> next_track(const std::vector<Track>& tracks, bool off_after_last) {
  auto selected = std::find_if(tracks.begin(), tracks.end(), [](const Track& t) { return t.selected; });
  if (selected == tracks.end()) return 0;
  const size_t next = static_cast<size_t>(selected - tracks.begin()) + 1;
  if (next < tracks.size()) return next;
  return off_after_last ? std::nullopt : std::optional<size_t>(0);
}

}  // namespace

void App::cycle_track(std::string_view type) {
  PlayerControl* player = built_in_player(*this);
  if (!player) return;
  const std::vector<Track> of_type = retain_tracks_of_type(read_tracks(*player), type);
  if (type == "audio") {
    if (of_type.size() < 2) {
      toast_str("This stream has only one audio track", ToastKind::Info);
      return;
    }
    const size_t position = *next_track(of_type, false);
    const Track track = of_type[position];
    set_audio_track(track);
    toast("Audio: " + track_label(track, position), ToastKind::Info);
    return;
  }
  if (of_type.empty()) {
    toast_str("This stream has no subtitles", ToastKind::Info);
    return;
  }
  if (std::optional<size_t> position = next_track(of_type, true)) {
    const Track track = of_type[*position];
    set_subtitle_track(track);
    toast("Subtitles: " + track_label(track, *position), ToastKind::Info);
  } else {
    set_subtitle_track(std::nullopt);
    toast_str("Subtitles: Off", ToastKind::Info);
  }
}

void App::set_audio_track(const Track& track) {
  PlayerControl* player = built_in_player(*this);
  if (!player) return;
  player->set_property("aid", std::to_string(track.id));
  if (!track.lang.empty()) {
    change_library([&](Store& library) { library.settings.audio_lang = track.lang; });
  }
  playback.tracks = read_tracks(*player);
}

void App::set_subtitle_track(const std::optional<Track>& track) {
  PlayerControl* player = built_in_player(*this);
  if (!player) return;
  player->set_property("sid", track ? std::to_string(track->id) : "no");
  change_library([&](Store& library) {
    library.settings.subs_off = !track;
    if (track && !track->lang.empty()) library.settings.sub_lang = track->lang;
  });
  playback.tracks = read_tracks(*player);
}

void App::load_subtitle_file() {
  if (!built_in_player(*this)) return;
  const std::optional<std::string> path =
      choose_file(FileDialogRequest{"Choose a subtitle file", "Subtitles", {"srt", "ass", "ssa", "vtt", "sub"}});
  // The dialog is modal: the stream may have ended while it was open.
  PlayerControl* player = built_in_player(*this);
  if (!path || !player) return;
  if (!player->command_succeeded({"sub-add", *path, "select"})) {
    toast_str("Couldn't load that subtitle file.", ToastKind::Error);
    return;
  }
  change_library([](Store& library) { library.settings.subs_off = false; });
  toast_str("Subtitle file loaded", ToastKind::Success);
}

void App::set_sub_scale(double factor, bool save) {
  factor = usable_sub_scale(factor);
  const auto keep = [&](Store& library) { library.settings.sub_scale = factor; };
  if (save) {
    change_library(keep);
  } else {
    change_library_unsaved(keep);
  }
  if (PlayerControl* player = built_in_player(*this)) player->set_property("sub-scale", two_decimals_text(factor));
}

void App::adjust_property(std::string_view name, double step) {
  PlayerControl* player = built_in_player(*this);
  if (!player) return;
  double value = 0.0;
  if (step != 0.0) value = player->get_double(name).value_or(0.0) + step;
  player->set_property(name, three_decimals_text(value));
}

void App::set_speed(double speed) {
  PlayerControl* player = built_in_player(*this);
  if (!player) return;
  // A NaN factor would pass the clamp unchanged; it means no particular speed, so normal speed.
  const std::string text = shortest_number_text(std::isnan(speed) ? 1.0 : std::clamp(speed, kMinSpeed, kMaxSpeed));
  player->set_property("speed", text);
  toast("Speed " + text + "\u00d7", ToastKind::Info);
}

void App::set_sleep_timer(bool on, uint32_t minutes) {
  if (on) {
    playback.sleep_at = gui_time() + minutes * 60.0;
    toast("Sleep timer: pausing in " + std::to_string(minutes) + " minutes", ToastKind::Info);
  } else {
    playback.sleep_at.reset();
    toast_str("Sleep timer off", ToastKind::Info);
  }
}

void App::set_aspect_mode(AspectMode mode) {
  playback.aspect_mode = mode;
  if (PlayerControl* player = built_in_player(*this)) apply_aspect_mode(*player, mode);
}

void App::set_video_track(const Track& track) {
  // The track list shows the switch at its next read.
  if (PlayerControl* player = built_in_player(*this)) player->set_property("vid", std::to_string(track.id));
}

void App::set_always_on_top(bool on) {
  playback.always_on_top = on;
  if (ctx.viewport.set_always_on_top) ctx.viewport.set_always_on_top(on);
}

void App::take_screenshot() {
  PlayerControl* player = built_in_player(*this);
  if (!player) return;
  const std::optional<std::filesystem::path> pictures = services.desktop.pictures_folder();
  const std::filesystem::path folder = (pictures ? *pictures : data_dir()) / kScreenshotFolder;
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const std::string base =
      screenshot_base_name(playback.now_playing ? playback.now_playing->item.name : "", screenshot_time_text(services.unix_now()));
  const std::filesystem::path path = free_screenshot_path(folder, base, [](const std::filesystem::path& p) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(p, error));
  });
  if (!player->command_succeeded({"screenshot-to-file", path.string(), "video"})) {
    toast_str("Couldn't save the screenshot.", ToastKind::Error);
    return;
  }
  toast(pictures ? std::string("Screenshot saved to Pictures/") + kScreenshotFolder
                 : "Screenshot saved to " + folder.string(),
        ToastKind::Success);
}
