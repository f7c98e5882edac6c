#pragma once
// The application object: owns everything that lives for the whole run and is touched by the GUI
// thread only. Background jobs get clones of the worker channel's sender and of the repaint handle and
// answer with `WorkerMsg` values, applied at the start of every frame.
//
// Where its methods are defined (paths below src/app/):
//   app.cpp                        start-up in its fixed order, exit, saving the library, toasts, the
//                                  active playlist
//   frame_update.cpp               `update`: the per-frame steps and the repaint schedule
//   playlist_switch.cpp            switching to a playlist and loading it again
//   form_submit.cpp                the subscription form's submission
//   playlist_removal.cpp           removing a playlist
//   settings_actions.cpp           what the Settings screen changes
//   desktop_actions.cpp            the clipboard, links, folders, the file dialog, local time
//   kept_values.cpp                values kept between frames and the library revision they follow
//   job_starters.cpp               starting background jobs (loads, details, guides, pairing, updates)
//   job_answers.cpp                the jobs' answers, applied on the GUI thread
//   lists/app_lists.cpp            the filtered lists and the per-kind list states
//   lists/channel_keys.cpp         walking the Live TV list with the keys
//   lists/item_actions.cpp         what a click on an item asks for
//   lists/history_actions.cpp      the watch history
//   lists/guide_times.cpp          the programme on the air
//   player/playback_actions.cpp    playing, stopping, seeking, volume, speed, channels
//   player/player_adjustments.cpp  tracks, subtitles, timing, the sleep timer, the picture, screenshots
//   player/player_discovery.cpp    where streams go, and looking for installed players
// The frame's player steps (supervision, the stalled-video watchdog, track and statistics reads) are
// free functions in player/, declared in frame_steps.hpp.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/app_services.hpp"
#include "app/catalogue_state.hpp"
#include "app/fetch_state.hpp"
#include "app/lists/item_action.hpp"
#include "app/lists/list_filter.hpp"
#include "app/lists/list_order.hpp"
#include "app/lists/list_state.hpp"
#include "app/player/now_playing.hpp"
#include "app/player/playback_state.hpp"
#include "app/player/player_values.hpp"
#include "app/player/player_status.hpp"
#include "app/playlist_form.hpp"
#include "app/screen.hpp"
#include "app/toast.hpp"
#include "images/brand_images.hpp"
#include "images/image_cache.hpp"
#include "maker/pairing_records.hpp"
#include "maker/update_records.hpp"
#include "platform/kept_value.hpp"
#include "platform/texture.hpp"
#include "platform/window.hpp"
#include "playback/external_players.hpp"
#include "playback/player_control.hpp"
#include "playback/track.hpp"
#include "provider/detail_records.hpp"
#include "jobs/load_registry.hpp"
#include "provider/progress.hpp"
#include "jobs/worker_msg.hpp"
#include "provider/xtream_client.hpp"
#include "store/model.hpp"

// What a value derived from a list of the library was computed for: a change saved through the App, a
// switch of the active playlist or a list replaced or resized in place all make it stale.
struct LibraryStamp {
  uint64_t revision = 0;
  std::optional<uint64_t> active;
  const void* list = nullptr;  // the list's storage
  size_t size = 0;

  friend bool operator==(const LibraryStamp&, const LibraryStamp&) = default;
};

// The in-player channel list's rows: the Live TV list narrowed by the list's own search box, and what
// they were computed for.
struct ChannelListRows {
  PositionsHandle source;  // the Live TV list narrowed
  std::string typed;       // the search box's text as typed
  std::string needle;      // the same as compared
  PositionsHandle positions;
  uint32_t largest_number = 0;  // among `positions`: the list's number column is as wide as it
  uint64_t computations = 0;
};

// The player status the sidebar and the banner show, and what it was read for. The custom player's
// file is looked at again only when this input changes or `player_checks` moves on.
struct KeptPlayerStatus {
  std::optional<ShownPlayerStatus> shown;
  PlayerStatusInput input;
  uint64_t checks = 0;
  uint64_t computations = 0;
};

// The values kept between frames (kept_values.cpp): each is computed again at its first use after what it
// derives from changed.
struct KeptValues {
  KeptValue<LibraryStamp, std::unordered_set<std::string>> favourite_keys;
  mutable KeptValue<LibraryStamp, bool> guide_source;
  KeptValue<LibraryStamp, std::shared_ptr<const std::vector<Playlist>>> playlists;
  KeptValue<LibraryStamp, std::vector<Saved>> active_favourites;
  KeptValue<LibraryStamp, std::vector<Saved>> home_recent;
  KeptValue<LibraryStamp, std::vector<Saved>> home_favourites;
  KeptValue<std::tuple<LibraryStamp, Kind, std::string>, std::vector<Saved>> favourites_shown;
  KeptValue<std::pair<LibraryStamp, std::string>, std::vector<std::pair<size_t, Saved>>> history;
  ChannelListRows channel_list_rows;
  KeptValue<PositionsHandle, uint32_t> live_list_largest_number;  // of the Live TV list it holds
  KeptPlayerStatus player_status;
};

// Where the user is: the screen shown, the top bar's search and the Favorites screen's tab.
struct NavigationState {
  Screen screen;
  std::string search;
  bool focus_search = false;  // the search box asks for the keyboard at the next frame
  Kind favorites_tab = Kind::Live;
};

// The dialogs open over the screen; none is open when all are empty.
struct OpenDialogs {
  std::optional<Item> details;
  std::optional<PlaylistForm> form;
  std::optional<uint64_t> confirm_remove;
  std::optional<UpdateInfo> update_offer;  // the offered newer version
  DownloadProgressHandle installer_download;
};

// Phone pairing: the code shown to scan and the polling for a playlist sent from the phone.
struct PairingState {
  std::optional<std::pair<std::string, QrMatrix>> qr;
  std::optional<double> last_poll;  // monotonic
  bool poll_running = false;
};

inline constexpr double kGuideFreshSeconds = 300.0;
inline constexpr size_t kRecentRowLength = 14;
inline constexpr const char* kLibraryNotSaved = "Your library couldn't be saved.";
// How long the close waits for a catalogue cache still being written to finish, and then for a write it
// stopped to remove its temporary file (a stopped write makes no more of the catalogue's text, so this
// takes milliseconds; the wait is a ceiling). The first wait lets a write of a few hundred thousand
// items end with its new cache; a longer one is stopped (the earlier cache stays), since the whole close
// with a catalogue of millions must stay within about 2 s.
inline constexpr std::chrono::milliseconds kCacheWriteFinishWait{500};
inline constexpr std::chrono::milliseconds kCacheWriteStopWait{2000};

class App final : public GuiApp {
 public:
  // Builds the application in its fixed start-up order (theme, channel, store, player, images, brand,
  // external players, active playlist, silent update check, forced pairing registration).
  App(GuiContext& ctx, AppServices services);
  ~App() override;
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  void update(GuiContext& ctx) override;
  void on_exit() override;

  // --- worker messages ---
  void drain_worker_messages();
  void apply(WorkerMsg msg);

  // --- toasts ---
  void toast(std::string text, ToastKind kind);
  void toast_str(std::string_view text, ToastKind kind);
  // A toast that quotes a name: "{before}“{name}”{after}" (see `naming_toast`).
  void toast_naming(std::string_view before, std::string_view name, std::string_view after, ToastKind kind);
  void expire_toasts(double now);

  // --- background jobs ---
  void spawn_loader(Playlist playlist, bool use_cache, ProgressHandle progress);
  void open_details(const Item& item);
  void fetch_guide(uint64_t stream_id);
  // The title of the programme on the air on the channel of `stream_id`; none without a loaded guide for
  // it or when nothing covers the present moment (guide_times.cpp).
  std::optional<std::string> now_airing_title(std::optional<uint64_t> stream_id) const;
  void poll_pairing(bool register_device);
  void check_updates(bool silent);
  void start_installer_download(const UpdateInfo& info);
  // The provider client of the active playlist (an Xtream source, or an M3U link recognised as a
  // provider login); none for other playlists or without an active one.
  std::optional<XtreamClient> provider_client() const;

  // --- playlists ---
  void switch_playlist(uint64_t id, bool use_cache);
  void refresh_playlist();
  const Playlist* active_playlist() const;
  // Checks and saves the subscription form after its dialog reported a submission.
  void submit_playlist_form();
  // Removes a playlist with its cache after its removal was confirmed; the active one stops playing.
  void remove_playlist(uint64_t playlist_id);
  // Starts downloading the offered installer (once; nothing when none is offered).
  void start_installer();

  // --- settings (settings_actions.cpp) ---
  // Keeps the settings the user changed and saves the library.
  void change_settings(const Settings& changed);
  // Empties the watch history and saves, with an info toast (also when it was empty already).
  void clear_watch_history();
  // Removes every playlist's saved catalogue; what is loaded stays.
  void clear_saved_playlist_data();

  // --- lists ---
  PositionsHandle filtered_items(const Catalog& catalog, Kind kind, bool all_categories);
  ListState& list_state(Kind kind);
  // The rows of the in-player channel list: the Live TV list narrowed by `channel_filter`, filtered
  // again only when the text or that list changes.
  PositionsHandle channel_list_items(const Catalog& shown);
  // The largest channel number of `positions`, a Live TV list of `shown` (as `filtered_items` gives it),
  // computed again only for another list: the list's number column is as wide as it.
  uint32_t live_list_largest_number(const Catalog& shown, const PositionsHandle& positions);

  // --- values kept between frames (kept_values.cpp) ---
  // Each is computed again at its first use after what it derives from changed; the frame reads them.
  // A change of the library (saved, or a store operation that saves itself) makes every value derived
  // from it stale.
  void library_changed();
  LibraryStamp library_stamp(const void* list, size_t size) const;
  // The item keys of the active playlist's favourites.
  const std::unordered_set<std::string>& favourite_item_keys();
  // The active playlist has a provider to ask for a TV guide.
  bool provides_guide() const;
  // The stored playlists as they were at the last change, held by whoever draws them, so a button may
  // change the stored ones while the cards are drawn.
  std::shared_ptr<const std::vector<Playlist>> playlists_shown();
  // The active playlist's favourites, in list order.
  const std::vector<Saved>& active_favourites();
  // Home's "Continue watching" and "Your favorites" rows: the first `kRecentRowLength` entries of the
  // active playlist in the history and in the favourites.
  const std::vector<Saved>& home_recent_row();
  const std::vector<Saved>& home_favourites_row();
  // Those of `tab` whose search key contains `filter` (already as `search_text` makes it).
  const std::vector<Saved>& favourites_shown(Kind tab, const std::string& filter);
  // (position in the history, entry) of the active playlist's watched entries matching `filter`.
  const std::vector<std::pair<size_t, Saved>>& history_shown(const std::string& filter);
  // Where streams play and whether that player is ready, as the sidebar and the banner show it.
  const ShownPlayerStatus& player_status_shown();
  // Looks at the custom player's file again at the next status (it may have been made executable).
  void recheck_player();
  // Up and Down move the Live TV highlight (fetching the highlighted channel's guide), Enter plays it;
  // nothing outside the Live TV list.
  void walk_live_channels(bool up, bool down, bool enter);

  // Writes the library; the first failure of the run shows the error toast `kLibraryNotSaved`.
  void save_store();
  // The one way to change the library: runs `change` on it, makes every kept value derived from it stale
  // and saves.
  template <typename Change>
  void change_library(Change&& change) {
    change(library_);
    save_store();
  }
  // The same without saving: for a change saved later, in one go (a slider's drag) or with the change or
  // save that follows it.
  template <typename Change>
  void change_library_unsaved(Change&& change) {
    change(library_);
    library_changed();
  }
  double gui_time() const;

  // --- desktop (desktop_actions.cpp): the clipboard, links, folders, the file dialog, local time ---
  // Puts `text` on the clipboard and confirms with an info toast (`toast_text`).
  void copy_text(const std::string& text, std::string_view toast_text);
  // A link or folder the desktop cannot open shows an error toast.
  void open_link(const std::string& link);
  void open_folder(const std::filesystem::path& folder);
  // The native file-open dialog (the frame waits while it is open): the chosen path, none when the user
  // cancelled or the dialog could not open (then with an error toast).
  std::optional<std::string> choose_file(const FileDialogRequest& request);
  std::optional<LocalTime> local_time(int64_t unix_seconds) const;

  // --- players (player_discovery.cpp) ---
  // What the player status is read from: the choice, the custom program, the built-in player, the
  // players found.
  PlayerStatusInput player_status_input() const;
  // Looks for installed VLC and mpv programs again and says so in a toast.
  void look_for_players(PlayerSearchToast toast);

  // --- item actions (item_actions.cpp) ---
  // What a click on an item row or card asked for. `locate`: a selection shows the channel in the Live
  // TV list (search results, favourites) instead of fetching its guide (catalogue lists).
  void item_action(const Item& item, ItemAction action, bool locate);
  // Selects the live channel in the Live TV list, shows that screen and scrolls the row into view.
  void show_in_live_list(const Item& item);

  // --- watch history (history_actions.cpp) ---
  // Removes the entry at `position` of the recently-watched list and saves; a stale position does nothing.
  void remove_recent(size_t position);
  // Removes every recently-watched entry of the active playlist, saves and confirms with a toast.
  void clear_history();

  // --- playback (playback_actions.cpp) ---
  void play_item(const Item& item, std::string subtitle);
  // Starts the external player the settings choose; a toast either way, and a recently-watched entry
  // when it started. What plays in the window is left alone.
  void open_externally(const Item& item, std::string subtitle);
  // Plays what plays (or played) again from the start, keeping the screen to return to.
  void replay();
  // Leaves fullscreen and goes back to the screen playback started from; playback goes on.
  void leave_player();
  void stop_playback();
  void set_fullscreen(bool on);
  // Pauses or resumes while something loads or plays in the built-in player.
  void toggle_pause();
  void toggle_mute();
  void seek_by(double seconds);
  // Seeks the built-in player to `seconds` from the start and shows that position at once.
  void seek_to(double seconds);
  // Sets the volume (brought into 0 … 150) for the player and the next start, without saving: a slider
  // saves once when its drag ends.
  void set_volume(double level);
  // Moves the volume by `step` within 0 … 150 and keeps it for the next start.
  void step_volume(double step);
  // The next playback speed step up or down.
  void step_speed(bool faster);
  void step_channel(int step);

  // --- player adjustments (player_adjustments.cpp) ---
  // "audio" or "sub": the next track of that type (subtitles pass through Off after the last).
  void cycle_track(std::string_view type);
  void set_audio_track(const Track& track);
  // None switches subtitles off. The choice is remembered for the next streams.
  void set_subtitle_track(const std::optional<Track>& track);
  // Asks for a subtitle file and adds it to the stream as its selected subtitle track.
  void load_subtitle_file();
  void set_sub_scale(double factor, bool save);
  // Adds `step` to a numeric property such as "audio-delay"; a step of 0 resets it to 0.
  void adjust_property(std::string_view name, double step);
  void set_speed(double speed);
  void set_sleep_timer(bool on, uint32_t minutes);
  void set_aspect_mode(AspectMode mode);
  // Switches the stream's picture to another video track (another quality of the same stream).
  void set_video_track(const Track& track);
  // Keeps the window above the others, or lets it be covered again.
  void set_always_on_top(bool on);
  void take_screenshot();

  // ---------------------------------------------------------------------------------------------
  // The App's state, in named parts (declared in this order, and released in it by ~App), with what owns
  // each: the part's own functions, then the App's methods in the files named.
  //   store (library_)  the library: changed only through change_library, which moves the revision the
  //                     kept values key on (kept_values.cpp)
  //   kept              values derived from the library, read-only outside the App (kept_values.cpp)
  //   catalogue         the active playlist's catalogue with its load and every value derived from it,
  //                     installed and cleared as one (catalogue_state.hpp; job_answers.cpp,
  //                     playlist_switch.cpp, playlist_removal.cpp)
  //   navigation        the screen shown, the search and the Favorites tab (the screens, item_actions.cpp,
  //                     playback_actions.cpp)
  //   dialogs, toasts   the windows open over the screen and the notices (ui/dialogs/, toast.cpp)
  //   images, brand     posters, logos and the brand pictures (images/)
  //   playback          the built-in player behind one handle, what plays and the player screen's state
  //                     (player/playback_state.hpp; player/*.cpp)
  //   pairing           phone pairing (job_starters.cpp, job_answers.cpp)
  //   ctx, services     the window's handles and the program's services, fixed at start
  //   load_registry     the running loads and cache writes (playlist_switch.cpp, app.cpp at the close)
 private:
  Store library_;  // written only through change_library, so no kept value outlives a change
  uint64_t library_revision_ = 0;  // moves on with every change of the library made through the App
  KeptValues kept_;

 public:
  const Store& store = library_;
  const KeptValues& kept = kept_;
  CatalogueState catalogue;

  NavigationState navigation;
  OpenDialogs dialogs;
  std::vector<Toast> toasts;

 private:
  bool library_save_failure_shown_ = false;  // the error toast of a failed save comes once a run
  TextureStoreHandle textures_;  // every texture of the run; released ones are freed per frame

 public:
  std::unique_ptr<ImageCache> images;  // present in the program; tests may run without one
  BrandTextures brand;

  PlaybackState playback;

  PairingState pairing;

 private:
  WorkerSender worker_tx_;
  WorkerReceiver worker_rx_;
  // Catalogues that arrived during the close, neither installed nor freed there (see on_exit).
  std::vector<WorkerMsg> unapplied_at_close_;

 public:
  GuiContext ctx;
  AppServices services;

  // Numbers every load; only the newest load of a playlist may deliver its answers and write its files.
  // Whoever edits or removes a playlist tells it (playlist_edited, playlist_removed).
  LoadRegistryHandle load_registry = std::make_shared<LoadRegistry>();

 private:
  bool is_active(uint64_t playlist_id) const;
  bool is_newest_load(uint64_t playlist_id, uint64_t load_seq) const;
  void apply_catalog(worker::CatalogLoaded msg);
  void apply_account(worker::AccountChecked msg);
  void apply_update_checked(worker::UpdateChecked msg);
  void apply_installer_ready(worker::InstallerReady msg);
  void apply_pairing_code(worker::PairingCode msg);
  void apply_remote_playlist(worker::RemotePlaylistPolled msg);
  void start_load(const Playlist& playlist, bool use_cache, bool background);
  JobEnv job_env() const;
};

// One filtered list per kind with the all-categories flag set, in the given order (the search screen).
std::vector<std::pair<Kind, PositionsHandle>> search_lists(App& app, const Catalog& shown,
                                                           std::initializer_list<Kind> kinds);
