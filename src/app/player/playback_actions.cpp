// Playing an item in the built-in player or in an external one, playing it again, stopping it,
// leaving the player screen, stepping through channels and the player's own controls.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/app.hpp"
#include "app/frame_steps.hpp"
#include "app/player/player_settings.hpp"
#include "app/player/player_steps.hpp"
#include "playback/network_reconnects.hpp"
#include "playback/player_control.hpp"
#include "text/url_host.hpp"
#include "text/ascii_case.hpp"

namespace {

// url is what the player opens first; fallback, when set, is the item's own address, which
// on_error switches to if the player reports an error before the file loads.
struct ChosenAddress {
  std::string url;
  std::optional<std::string> fallback;
};

// A provider's live channel is tried as HLS first, with its own MPEG-TS address kept as the fallback,
// unless its host failed as HLS before.
ChosenAddress choose_address(const App& app, const Item& item) {
  ChosenAddress chosen{item.url, std::nullopt};
  // The rewrite applies only to live items, and only while the live_ts_only setting is off.
  if (item.kind != Kind::Live || app.store.settings.live_ts_only) return chosen;
  if (app.playback.hls_failed_hosts.contains(url_host(item.url))) return chosen;
  // The query keeps its '?' and is re-attached unchanged; with no '?', npos makes the path the
  // whole address and the query empty.
  const size_t question = item.url.find('?');
  const std::string path = item.url.substr(0, question);
  const std::string query = question == std::string::npos ? "" : item.url.substr(question);
  // The suffix test ignores case, so ".TS" also matches, and dropping three characters removes
  // exactly the suffix: "/live/a/b/7.ts?t=1" becomes "/live/a/b/7.m3u8?t=1".
  if (path.find("/live/") == std::string::npos || !ends_with_ascii_nocase(path, ".ts")) return chosen;
  chosen.url = path.substr(0, path.size() - 3) + ".m3u8" + query;
  chosen.fallback = item.url;
  return chosen;
}

}  // namespace

// An item without an address opens its details instead of playing. When there is no built-in
// player, or the settings choose another player, the item goes to open_externally. Otherwise the
// built-in player starts, and NowPlaying and the readouts are set up for the new item.
void App::play_item(const Item& item, std::string subtitle) {
  if (item.url.empty()) {
    open_details(item);
    return;
  }
  PlayerControl* control = built_in_player(*this);
  const PlayerChoice choice = store.settings.player;
  // The same rule as plays_built_in: the built-in player is used only with the Auto or Builtin
  // choice.
  if (!control || !(choice == PlayerChoice::Auto || choice == PlayerChoice::Builtin)) {
    open_externally(item, std::move(subtitle));
    return;
  }
  ChosenAddress chosen = choose_address(*this, item);
  play_in_player(*control, item, chosen.url);
  // A fresh baseline keeps run_watchdog from comparing the new stream's frames and position with
  // the previous one's.
  playback.watchdog = Watchdog{};
  std::optional<Screen> return_screen;
  // Already on the player screen (a channel step or a replay), the earlier return screen is kept
  // so Back never leads to the player itself; Home when nothing was playing.
  if (navigation.screen.is(Screen::Player)) {
    return_screen = playback.now_playing ? playback.now_playing->return_screen : std::optional<Screen>(Screen{Screen::Home});
  } else {
    return_screen = navigation.screen;
  }
  // subtitle is copied here and moved into the recent list only at the end, so both get the text.
  playback.now_playing = NowPlaying{item,         subtitle, std::move(chosen.url), std::move(chosen.fallback),
                           PlaybackStatus{}, 0,    return_screen};
  // The previous item's position, length and picture size are cleared until read_properties reads
  // the new stream on a later frame.
  playback.values.video_size.reset();
  playback.values.time_pos = 0;
  playback.values.duration = 0;
  // Volume comes from the stored setting, brought into 0 … 150.
  playback.values.volume = usable_volume(store.settings.volume);
  playback.values.cache_percent = 0;
  playback.values.paused = playback.values.muted = playback.values.buffering = false;
  dialogs.details.reset();
  navigation.screen = Screen{Screen::Player};
  playback.last_activity = gui_time();
  // Recent items are kept only when a library is active.
  if (store.active)
    change_library([&](Store& library) { library.push_recent(*library.active, item, std::move(subtitle)); });
}

// Reconnect options are set before every play, with the live choice passed in, because reloads and
// the HLS fallback also come through here.
void play_in_player(PlayerControl& player, const Item& item, const std::string& address) {
  player.set_property(kReconnectOption, reconnect_options(item.kind == Kind::Live));
  player.play(address, item.name);
}

PlayerControl* built_in_player(App& app) {
  return app.playback.player.control();
}

void App::open_externally(const Item& item, std::string subtitle) {
  recheck_player();  // the launch tells whether the program can start; the status says the same after it
  Result<std::string> launched = services.launch_player(store.settings.player, store.settings.custom_player,
                                                        playback.found_players, item.url, item.name);
  if (!launched) {
    toast(launched.error(), ToastKind::Error);
    return;
  }
  // On success the launch result names the program used, and the toast shows it.
  toast_naming("Opening ", item.name, " in " + launched.value(), ToastKind::Success);
  if (store.active)
    change_library([&](Store& library) { library.push_recent(*library.active, item, std::move(subtitle)); });
}

// The item, subtitle and return screen are copied first because play_item replaces now_playing.
void App::replay() {
  if (!playback.now_playing) return;
  const Item item = playback.now_playing->item;
  std::string subtitle = playback.now_playing->subtitle;
  const std::optional<Screen> return_screen = playback.now_playing->return_screen;
  navigation.screen = Screen{Screen::Player};
  play_item(item, std::move(subtitle));
  // The saved return screen is put back so a replay never changes where Back leads.
  if (playback.now_playing) playback.now_playing->return_screen = return_screen;
}

// Fullscreen is left even when the player screen is not shown; the screen changes only on the
// player screen, to the return screen or Home.
void App::leave_player() {
  if (playback.fullscreen) set_fullscreen(false);
  if (navigation.screen.is(Screen::Player)) {
    navigation.screen = playback.now_playing && playback.now_playing->return_screen ? *playback.now_playing->return_screen : Screen{Screen::Home};
  }
}

void App::stop_playback() {
  PlayerControl* player = built_in_player(*this);
  // "stop" is sent only while something plays.
  if (player && playback.now_playing) player->command({"stop"});
  // leave_player reads now_playing's return screen, so it runs before now_playing is cleared.
  leave_player();
  playback.now_playing.reset();
  playback.seek_drag.reset();
}

void App::set_fullscreen(bool on) {
  playback.fullscreen = on;
  // The viewport callback may be unset; the flag still changes.
  if (ctx.viewport.set_fullscreen) ctx.viewport.set_fullscreen(on);
}

void App::toggle_pause() {
  PlayerControl* player = built_in_player(*this);
  if (!player || !playback.now_playing) return;
  // Only a loading or playing stream can be paused or resumed.
  if (!(playback.now_playing->status.is(PlaybackStatus::Loading) || playback.now_playing->status.is(PlaybackStatus::Playing))) return;
  // The flag is flipped here so the screen updates before the next property read.
  playback.values.paused = !playback.values.paused;
  player->set_pause(playback.values.paused);
}

void App::toggle_mute() {
  PlayerControl* player = built_in_player(*this);
  if (!player) return;
  playback.values.muted = !playback.values.muted;
  player->set_mute(playback.values.muted);
}

void App::seek_by(double seconds) {
  PlayerControl* player = built_in_player(*this);
  if (!player) return;
  player->seek_relative(seconds);
  // The readout moves at once, not below zero: at 5 s, a step of -10 shows 0.
  playback.values.time_pos = std::max(playback.values.time_pos + seconds, 0.0);
}

void App::seek_to(double seconds) {
  PlayerControl* player = built_in_player(*this);
  if (!player) return;
  player->seek_absolute(seconds);
  playback.values.time_pos = seconds;
}

void App::set_volume(double level) {
  // A NaN level keeps the current volume; other levels are held in 0 … 150, so 180 becomes 150.
  playback.values.volume = std::isnan(level) ? playback.values.volume : std::clamp(level, 0.0, kMaxVolume);
  // Stored unsaved so dragging does not write the file each frame; step_volume saves.
  change_library_unsaved([&](Store& library) { library.settings.volume = playback.values.volume; });
  if (PlayerControl* player = built_in_player(*this)) {
    player->set_volume(playback.values.volume);
    // Raising the volume above zero also unmutes.
    if (playback.values.volume > 0 && playback.values.muted) player->set_mute(false);  // `muted` follows at the next property read
  }
}

void App::step_volume(double step) {
  set_volume(stepped_volume(playback.values.volume, step));
  save_store();
}

void App::step_speed(bool faster) {
  PlayerControl* player = built_in_player(*this);
  std::optional<double> current = player ? player->get_double("speed") : std::nullopt;
  // With no player the speed is unknown, and set_speed does nothing without a player; at either
  // end there is no next step and nothing changes.
  std::optional<double> next = faster ? faster_speed(current) : slower_speed(current);
  if (next) set_speed(*next);
}

void App::step_channel(int step) {
  // Steps only through live channels while a live channel plays.
  if (!catalogue.catalog || !playback.now_playing || playback.now_playing->item.kind != Kind::Live) return;
  CatalogHandle shown = catalogue.catalog;
  const auto& items = shown->live.items;
  const std::string key = playback.now_playing->item.key;
  std::vector<size_t> list;
  // The filtered list is used when it holds the playing channel; otherwise the walk goes through
  // all live items.
  if (PositionsHandle filtered = filtered_items(*shown, Kind::Live, false)) list.assign(filtered->begin(), filtered->end());
  // Positions beyond the items are skipped.
  auto holds_key = [&](size_t position) { return position < items.size() && items[position].key == key; };
  if (std::none_of(list.begin(), list.end(), holds_key)) {
    list.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) list[i] = i;
  }
  auto found = std::find_if(list.begin(), list.end(), holds_key);
  if (found == list.end()) return;
  const auto count = static_cast<int64_t>(list.size());
  // The double modulo wraps both ways: with 5 channels, index 0 and step -1 give (-1 % 5 + 5) % 5
  // = 4; index 4 and step +1 give 0.
  const int64_t next = ((found - list.begin() + step) % count + count) % count;
  const size_t position = list[static_cast<size_t>(next)];
  // The live list's selection follows the channel.
  list_state(Kind::Live).selected = position;
  const Item channel = items[position];
  play_item(channel, "");
}
