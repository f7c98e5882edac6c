/*
 * These tests exercise the App's playback actions against FramedApp's fake player: play_item's
 * choice between HLS and MPEG-TS addresses, the reset of readouts, the return screen, replay and
 * stop, handing items to outside programs, and stepping between channels. Each case builds a fresh
 * FramedApp and calls App methods directly. It then compares App state with what the fake player
 * was told (played, commands) or what the harness recorded (launches, toasts, recent). The helpers
 * build live items, a catalogue whose live section holds given channels, and a store with one
 * active Xtream playlist and a chosen player.
 */
#include <gtest/gtest.h>

#include "support/frame_harness.hpp"

namespace {

Item live(std::string name, std::string url) {
  Item item = make_item(Kind::Live, std::move(name));
  item.url = std::move(url);
  return item;
}

// Puts the channels in the live section of a new catalogue, ready for catalogue.install.
CatalogHandle live_catalog(std::vector<Item> channels) {
  auto catalog = std::make_shared<Catalog>();
  catalog->live = make_section(std::move(channels));
  return catalog;
}

// Playlist 1 is made active so that play_item has a playlist to record recently watched items
// against; with Store{} no entry is recorded.
Store with_playlist(PlayerChoice choice = PlayerChoice::Auto) {
  Store store;
  store.playlists = {xtream_playlist(1)};
  store.active = 1;
  store.settings.player = choice;
  return store;
}

}  // namespace

TEST(PlayItem, LiveChannelsTryHlsFirstWhereTheAddressAllows) {
  struct Case {
    Kind kind;
    const char* url;
    const char* played;
    const char* fallback;  // null: none
  };
  // Only a lowercase /live/ path whose last segment ends in .ts, in any letter case, is rewritten.
  // For example, 1001.TS?x=1 plays as 1001.m3u8?x=1, with the original kept as the fallback. An
  // uppercase LIVE segment, a trailing slash, a .ts found only in the query, an address that is
  // already HLS, and a movie all play as given, with no fallback.
  const Case cases[] = {
      {Kind::Live, "http://host:8080/live/u1/p1/1001.ts", "http://host:8080/live/u1/p1/1001.m3u8",
       "http://host:8080/live/u1/p1/1001.ts"},
      {Kind::Live, "http://host:8080/live/u1/p1/1001.TS?x=1", "http://host:8080/live/u1/p1/1001.m3u8?x=1",
       "http://host:8080/live/u1/p1/1001.TS?x=1"},
      {Kind::Live, "http://host:8080/LIVE/u1/p1/1001.ts", "http://host:8080/LIVE/u1/p1/1001.ts", nullptr},
      {Kind::Live, "http://host:8080/live/u1/p1/1001.ts/", "http://host:8080/live/u1/p1/1001.ts/", nullptr},
      {Kind::Live, "http://host:8080/play.ts?path=/live/1.ts", "http://host:8080/play.ts?path=/live/1.ts", nullptr},
      {Kind::Live, "http://host:8080/live/u1/p1/1001.m3u8", "http://host:8080/live/u1/p1/1001.m3u8", nullptr},
      {Kind::Movie, "http://host:8080/live/u1/p1/1001.ts", "http://host:8080/live/u1/p1/1001.ts", nullptr},
  };
  for (const Case& c : cases) {
    FramedApp f;
    Item item = make_item(c.kind, "Item");
    item.url = c.url;
    f.app.play_item(item, "");
    ASSERT_TRUE(f.app.playback.now_playing) << c.url;
    // played.back().first is the address the fake player was last asked to load.
    EXPECT_EQ(f.player->played.back().first, c.played);
    EXPECT_EQ(f.app.playback.now_playing->url, c.played);
    EXPECT_EQ(f.app.playback.now_playing->fallback_url, c.fallback ? std::optional<std::string>(c.fallback) : std::nullopt)
        << c.url;
  }
  // MPEG-TS only, and hosts whose HLS failed (exact text: another port or letter case still tries HLS).
  FramedApp f;
  f.app.change_library_unsaved([&](Store& library) { library.settings.live_ts_only = true; });
  f.app.play_item(live("A", "http://host:8080/live/u/p/1.ts"), "");
  EXPECT_EQ(f.app.playback.now_playing->url, "http://host:8080/live/u/p/1.ts");
  f.app.change_library_unsaved([&](Store& library) { library.settings.live_ts_only = false; });
  // Marks the host as one whose HLS failed; its .ts address then plays directly, with no fallback
  // to fall back to.
  f.app.playback.hls_failed_hosts.insert("host:8080");
  f.app.play_item(live("A", "http://host:8080/live/u/p/1.ts"), "");
  EXPECT_EQ(f.app.playback.now_playing->url, "http://host:8080/live/u/p/1.ts");
  EXPECT_FALSE(f.app.playback.now_playing->fallback_url);
  f.app.play_item(live("B", "http://host:8081/live/u/p/2.ts"), "");
  EXPECT_EQ(f.app.playback.now_playing->url, "http://host:8081/live/u/p/2.m3u8");
  f.app.play_item(live("C", "http://HOST:8080/live/u/p/3.ts"), "");
  EXPECT_EQ(f.app.playback.now_playing->url, "http://HOST:8080/live/u/p/3.m3u8");
}

TEST(PlayItem, ResetsReadoutsRecordsTheWatchAndKeepsTheReturnScreen) {
  Store store = with_playlist();
  // A stored volume outside the readout's range; after play_item the readout is expected at 150.
  store.settings.volume = 400;  // edited by hand
  FramedApp f(store);
  f.app.navigation.screen = Screen::browse(Kind::Live);
  // An open details dialog and stale readouts from an earlier item, which play_item is expected to
  // close and reset.
  f.app.dialogs.details = make_item(Kind::Movie, "Open");
  f.app.playback.values.time_pos = 50;
  f.app.playback.values.paused = true;
  f.app.play_item(live("One", "http://tv.example/live/u/p/1.ts"), "Live TV");
  EXPECT_TRUE(f.app.navigation.screen.is(Screen::Player));
  EXPECT_EQ(f.app.playback.now_playing->return_screen, Screen::browse(Kind::Live));
  EXPECT_TRUE(f.app.playback.now_playing->status.is(PlaybackStatus::Loading));
  EXPECT_EQ(f.app.playback.values.time_pos, 0);
  EXPECT_FALSE(f.app.playback.values.paused);
  EXPECT_EQ(f.app.playback.values.volume, 150);  // the readout never shows a bogus volume
  EXPECT_FALSE(f.app.dialogs.details);
  ASSERT_EQ(f.app.store.recent.size(), 1u);
  EXPECT_EQ(f.app.store.recent[0].subtitle, "Live TV");

  // A second item from the player screen keeps the first one's return screen; so does playing again.
  f.app.play_item(live("Two", "http://tv.example/live/u/p/2.ts"), "");
  EXPECT_EQ(f.app.playback.now_playing->return_screen, Screen::browse(Kind::Live));
  // Simulates a failure after two reloads, so replay can be seen to clear both the status and the
  // retry count.
  f.app.playback.now_playing->status = PlaybackStatus::failed("gone");
  f.app.playback.now_playing->retries = 2;
  // leave_player shows the return screen but keeps now_playing, which is what replay plays again.
  f.app.leave_player();
  EXPECT_EQ(f.app.navigation.screen, Screen::browse(Kind::Live));
  f.app.replay();
  EXPECT_TRUE(f.app.navigation.screen.is(Screen::Player));
  EXPECT_EQ(f.app.playback.now_playing->item.name, "Two");
  EXPECT_TRUE(f.app.playback.now_playing->status.is(PlaybackStatus::Loading));
  EXPECT_EQ(f.app.playback.now_playing->retries, 0u);
  EXPECT_EQ(f.app.playback.now_playing->return_screen, Screen::browse(Kind::Live));
  // Three loads: One, Two, and the replay of Two.
  EXPECT_EQ(f.player->played.size(), 3u);

  // Nothing playing: replay does nothing; stop on the player screen shows Home and sends no command.
  f.app.stop_playback();
  // Cleared so the check below sees only what the second stop sends.
  f.player->commands.clear();
  f.app.replay();
  EXPECT_EQ(f.player->played.size(), 3u);
  f.app.navigation.screen = Screen{Screen::Player};
  f.app.stop_playback();
  EXPECT_TRUE(f.app.navigation.screen.is(Screen::Home));
  EXPECT_TRUE(f.player->commands.empty());
}

TEST(PlayItem, WithoutAnAddressTheDetailsOpen) {
  FramedApp f(with_playlist());
  Item series = make_item(Kind::Series, "Show");
  f.app.play_item(series, "");
  EXPECT_FALSE(f.app.playback.now_playing);
  ASSERT_TRUE(f.app.dialogs.details);
  EXPECT_EQ(f.app.dialogs.details->name, "Show");
  EXPECT_TRUE(f.h.launches.empty());
}

TEST(OpenExternally, EveryOtherChoiceAndAMissingPlayerGoOutside) {
  // For these choices play_item calls the harness's launch with the item's own address.
  // launch_answer is what that launch returns, and its text names the program in the toast.
  for (PlayerChoice choice : {PlayerChoice::Vlc, PlayerChoice::Mpv, PlayerChoice::Custom, PlayerChoice::System}) {
    FramedApp f(with_playlist(choice));
    f.app.change_library_unsaved([&](Store& library) { library.settings.custom_player = "/opt/player"; });
    f.app.navigation.screen = Screen{Screen::Favorites};
    f.h.launch_answer = std::string("mpv");
    f.app.play_item(live("News", "http://tv.example/live/u/p/1.ts"), "Second line");
    ASSERT_EQ(f.h.launches.size(), 1u);
    EXPECT_EQ(f.h.launches[0].choice, choice);
    EXPECT_EQ(f.h.launches[0].custom_path, "/opt/player");
    EXPECT_EQ(f.h.launches[0].address, "http://tv.example/live/u/p/1.ts");  // the own address, never HLS
    EXPECT_EQ(f.h.launches[0].title, "News");
    EXPECT_TRUE(f.player->played.empty());
    EXPECT_FALSE(f.app.playback.now_playing);
    EXPECT_TRUE(f.app.navigation.screen.is(Screen::Favorites));
    EXPECT_EQ(f.app.toasts.back().text, "Opening \u201cNews\u201d in mpv");
    EXPECT_EQ(f.app.toasts.back().kind, ToastKind::Success);
    ASSERT_EQ(f.app.store.recent.size(), 1u);
    EXPECT_EQ(f.app.store.recent[0].subtitle, "Second line");
  }
  for (PlayerChoice choice : {PlayerChoice::Auto, PlayerChoice::Builtin}) {
    // With FramedApp's second argument false, Auto and Builtin also end in a launch.
    FramedApp f(with_playlist(choice), false);
    f.app.play_item(live("News", "http://tv.example/live/u/p/1.ts"), "");
    ASSERT_EQ(f.h.launches.size(), 1u);
    EXPECT_EQ(f.h.launches[0].choice, choice);
  }
}

TEST(OpenExternally, AFailureIsShownAndRecordsNothing) {
  FramedApp f(with_playlist());
  f.play_live();  // the built-in stream that plays is left alone
  f.app.change_library_unsaved([&](Store& library) { library.settings.player = PlayerChoice::Vlc; });
  f.app.change_library_unsaved([&](Store& library) { library.recent.clear(); });
  f.h.launch_answer = Result<std::string>::failure("VLC isn't installed. Install it, or pick another player in Settings.");
  // Kept so that, after the failed launch, the playing item can be compared with the one that was
  // playing before.
  const auto playing = f.app.playback.now_playing;
  f.app.open_externally(live("Other", "http://tv.example/live/u/p/9.ts"), "");
  EXPECT_EQ(f.app.toasts.back().text, "VLC isn't installed. Install it, or pick another player in Settings.");
  EXPECT_EQ(f.app.toasts.back().kind, ToastKind::Error);
  EXPECT_TRUE(f.app.store.recent.empty());
  ASSERT_TRUE(f.app.playback.now_playing);
  EXPECT_EQ(f.app.playback.now_playing->item.name, playing->item.name);

  // Without an active playlist a started player adds no recently-watched entry.
  FramedApp g(Store{}, false);
  g.app.play_item(live("News", "http://tv.example/live/u/p/1.ts"), "");
  EXPECT_EQ(g.app.toasts.back().kind, ToastKind::Success);
  EXPECT_TRUE(g.app.store.recent.empty());
}

TEST(StepChannel, WrapsAndFallsBackToCatalogueOrder) {
  FramedApp f(with_playlist());
  std::vector<Item> channels;
  for (int i = 0; i < 4; ++i) {
    channels.push_back(live("Chan " + std::to_string(i), "http://tv.example/live/u/p/" + std::to_string(i) + ".ts"));
    // Groups alternate Even, Odd, Even, Odd for Chan 0 to Chan 3.
    channels.back().group = i % 2 ? "Odd" : "Even";
  }
  f.app.catalogue.install(live_catalog(channels));
  f.app.play_item(channels[3], "");
  f.app.step_channel(+1);  // last -> first
  EXPECT_EQ(f.app.playback.now_playing->item.name, "Chan 0");
  EXPECT_EQ(f.app.list_state(Kind::Live).selected, 0u);
  f.app.step_channel(-1);  // first -> last
  EXPECT_EQ(f.app.playback.now_playing->item.name, "Chan 3");

  // The category shows only the even channels: steps walk those.
  f.app.list_state(Kind::Live).category = "Even";
  // In the Even category the visible channels are Chan 0 and Chan 2, so one step from Chan 0 lands
  // on Chan 2.
  f.app.play_item(channels[0], "");
  f.app.step_channel(+1);
  EXPECT_EQ(f.app.playback.now_playing->item.name, "Chan 2");
  EXPECT_EQ(f.app.list_state(Kind::Live).selected, 2u);
  // A search that hides the playing channel: all live channels in catalogue order.
  f.app.navigation.search = "chan 0";
  f.app.step_channel(+1);
  EXPECT_EQ(f.app.playback.now_playing->item.name, "Chan 3");

  // A movie, or a channel that left the catalogue, does not step.
  const size_t played = f.player->played.size();
  f.app.play_item(live("Gone", "http://tv.example/live/u/p/99.ts"), "");
  f.app.step_channel(+1);
  EXPECT_EQ(f.app.playback.now_playing->item.name, "Gone");
  EXPECT_EQ(f.player->played.size(), played + 1);
}
