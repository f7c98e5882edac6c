// What the built-in player reported since the last frame, applied to what plays; the sleep timer; the
// track list and property reads; the stalled-video watchdog.
#include <imgui.h>

#include <array>
#include <optional>

#include "app/app.hpp"
#include "app/frame_steps.hpp"
#include "app/player/language_match.hpp"
#include "app/player/stalled_video.hpp"
#include "playback/player_control.hpp"
#include "text/url_host.hpp"

namespace {

constexpr uint32_t kMaxLiveReloads = 3;
// A reloaded live channel counts as recovered once its new pictures have come for this long without a
// break. Every reload paints a few pictures, so a channel that ends after a few seconds each time must
// not count.
constexpr double kRecoveredAfterSeconds = 30.0;
// The longest wait for the next new picture that still counts as pictures flowing (a slow picture, such
// as a radio channel's still image, may come only about once a second).
constexpr double kLongestPictureGapSeconds = 2.0;
constexpr int kTrackListEveryFrames = 30;

struct AspectProperties {
  const char* aspect_override;
  const char* panscan;
  const char* keepaspect;
};

AspectProperties aspect_properties(AspectMode mode) {
  switch (mode) {
    case AspectMode::Original: return {"-1", "0", "yes"};
    case AspectMode::Fill: return {"-1", "1.0", "yes"};
    case AspectMode::Stretch: return {"-1", "0", "no"};
    case AspectMode::Wide16x9: return {"16:9", "0", "yes"};
    case AspectMode::Classic4x3: return {"4:3", "0", "yes"};
  }
  return {"-1", "0", "yes"};
}

bool is_live(const NowPlaying& playing) { return playing.item.kind == Kind::Live; }

const Track* first_track(const std::vector<Track>& tracks, std::string_view type, std::string_view language) {
  for (const Track& track : tracks) {
    if (track.type == type && same_language(language, track.lang)) return &track;
  }
  return nullptr;
}

void choose_preferred_tracks(const Settings& settings, const std::vector<Track>& tracks, PlayerControl& player) {
  if (settings.subs_off) {
    player.set_property("sid", "no");
  } else if (!settings.sub_lang.empty()) {
    if (const Track* track = first_track(tracks, "sub", settings.sub_lang)) {
      player.set_property("sid", std::to_string(track->id));
    }
  }
  if (!settings.audio_lang.empty()) {
    if (const Track* track = first_track(tracks, "audio", settings.audio_lang)) {
      player.set_property("aid", std::to_string(track->id));
    }
  }
}

void on_file_loaded(App& app, PlayerControl& player) {
  NowPlaying& playing = *app.playback.now_playing;
  playing.status = PlaybackStatus{PlaybackStatus::Playing};
  playing.fallback_url.reset();  // the address in use works
  std::vector<Track> tracks = read_tracks(player);
  choose_preferred_tracks(app.store.settings, tracks, player);
  app.playback.tracks = std::move(tracks);
  apply_aspect_mode(player, app.playback.aspect_mode);
}

void on_end_of_file(App& app, PlayerControl& player) {
  NowPlaying& playing = *app.playback.now_playing;
  if (!is_live(playing)) {
    playing.status = PlaybackStatus{PlaybackStatus::Ended};
  } else if (playing.retries < kMaxLiveReloads) {
    playing.retries += 1;
    playing.pictures_since.reset();
    playing.status = PlaybackStatus{PlaybackStatus::Loading};
    play_in_player(player, playing.item, playing.url);
  } else {
    playing.status = PlaybackStatus::failed("The channel stopped broadcasting.");
  }
}

void on_error(App& app, PlayerControl& player, std::string text) {
  NowPlaying& playing = *app.playback.now_playing;
  if (!playing.fallback_url) {
    playing.status = PlaybackStatus::failed(std::move(text));
    return;
  }
  // The HLS form failed: its host plays MPEG-TS from now on, and this channel right away.
  std::string fallback = std::exchange(playing.fallback_url, std::nullopt).value();
  app.playback.hls_failed_hosts.insert(url_host(fallback));
  playing.url = std::move(fallback);
  play_in_player(player, playing.item, playing.url);
}

void apply_events(App& app, PlayerControl& player) {
  for (PlayerEvent& event : player.drain_events()) {
    if (!app.playback.now_playing) continue;  // nothing plays: events are dropped unseen
    switch (event.kind) {
      case PlayerEvent::StartFile: break;
      case PlayerEvent::FileLoaded: on_file_loaded(app, player); break;
      case PlayerEvent::EndOfFile: on_end_of_file(app, player); break;
      case PlayerEvent::Error: on_error(app, player, std::move(event.error_text)); break;
    }
  }
}

void run_sleep_timer(App& app, PlayerControl& player) {
  if (!app.playback.sleep_at || app.gui_time() < *app.playback.sleep_at) return;
  app.playback.sleep_at.reset();
  player.set_pause(true);
  if (app.playback.fullscreen) app.set_fullscreen(false);
  app.toast_str("Sleep timer: playback paused", ToastKind::Info);
}

void refresh_tracks(App& app, PlayerControl& player) {
  if (ImGui::GetFrameCount() % kTrackListEveryFrames == 0 || app.playback.tracks.empty() || app.playback.player_menu) {
    app.playback.tracks = read_tracks(player);
  }
}

void read_properties(App& app, PlayerControl& player) {
  app.playback.values.time_pos = player.get_double("time-pos").value_or(0);
  app.playback.values.duration = player.get_double("duration").value_or(0);
  app.playback.values.paused = player.get_flag("pause");
  app.playback.values.muted = player.get_flag("mute");
  if (auto volume = player.get_double("volume")) app.playback.values.volume = *volume;
  app.playback.values.buffering = player.get_flag("paused-for-cache");
  app.playback.values.cache_percent = player.get_int64("cache-buffering-state").value_or(0);
  auto width = player.get_int64("video-params/w");
  auto height = player.get_int64("video-params/h");
  app.playback.values.video_size = width && height ? std::optional(std::pair(*width, *height)) : std::nullopt;
}

// The live reload count starts over only when new pictures have come without a break for a sustained
// time. Every break (see run_watchdog) starts that time again, so a stream that stalls for half a
// minute and then shows one picture has not recovered.
void note_new_pictures(NowPlaying& playing, double now) {
  if (!playing.pictures_since) {
    playing.pictures_since = now;
  } else if (now - *playing.pictures_since >= kRecoveredAfterSeconds) {
    playing.retries = 0;
  }
}

void run_watchdog(App& app, PlayerControl& player) {
  NowPlaying& playing = *app.playback.now_playing;
  const WatchdogSample now{player.frames_rendered(), app.gui_time(), app.playback.values.time_pos};
  const bool armed = is_live(playing) && playing.status.is(PlaybackStatus::Playing) && !app.playback.values.paused &&
                     !app.playback.values.buffering && app.playback.values.video_size.has_value();
  if (!armed) {
    playing.pictures_since.reset();  // loading, paused or waiting for data: no pictures flow
    app.playback.watchdog = Watchdog{now.frames, now.time, now.position};
    return;
  }
  const WatchdogSample baseline{app.playback.watchdog.frames, app.playback.watchdog.time, app.playback.watchdog.position};
  switch (judge_stalled_video(baseline, now, player.rendered_recently())) {
    case WatchdogVerdict::RefreshWithNewPictures:
      note_new_pictures(playing, now.time);
      app.playback.watchdog = Watchdog{now.frames, now.time, now.position};
      break;
    case WatchdogVerdict::Refresh:  // no picture painted of late, or the stream started again
      playing.pictures_since.reset();
      app.playback.watchdog = Watchdog{now.frames, now.time, now.position};
      break;
    case WatchdogVerdict::Keep:
      // While pictures flow the baseline is the last new one: a picture that stays longer has stalled.
      if (now.time - baseline.time > kLongestPictureGapSeconds) playing.pictures_since.reset();
      break;
    case WatchdogVerdict::Reload:
      app.playback.watchdog.time = now.time;
      app.playback.watchdog.position = 0;
      playing.pictures_since.reset();
      playing.status = PlaybackStatus{PlaybackStatus::Loading};
      play_in_player(player, playing.item, playing.url);
      break;
  }
}

}  // namespace

void apply_aspect_mode(PlayerControl& player, AspectMode mode) {
  const AspectProperties values = aspect_properties(mode);
  player.set_property("video-aspect-override", values.aspect_override);
  player.set_property("panscan", values.panscan);
  player.set_property("keepaspect", values.keepaspect);
}

void supervise_player(App& app, PlayerControl& player) {
  apply_events(app, player);
  if (!app.playback.now_playing) return;
  run_sleep_timer(app, player);
  refresh_tracks(app, player);
  read_properties(app, player);
  run_watchdog(app, player);
}
