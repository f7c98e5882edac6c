/*
 * Tests the keyboard through whole frames of FramedApp: press sends one key, and with_ctrl sends
 * it with Ctrl held. App-wide keys are checked first: Ctrl+F, F5, Ctrl+R and Escape, with Ctrl+F
 * and F5 doing nothing while a dialog is open. Then come arrows and Enter on the live list, and
 * then the player keys for menus, fullscreen, speed, volume, mute, seek, pause, channel changes
 * and held-key repeat. The tests clear catalogue.loading before each refresh key, so every press
 * can start a load that is counted in h.loads.
 */
#include <gtest/gtest.h>

#include "support/frame_harness.hpp"
#include "support/drawn_text.hpp"
#include "ui/frame/top_bar.hpp"

namespace {

// Makes count live channels named "Channel i". Each has its own url and stream id 100 + i.
CatalogHandle live_catalog(size_t count) {
  auto catalog = std::make_shared<Catalog>();
  std::vector<Item> items;
  for (size_t i = 0; i < count; ++i) {
    Item item = make_item(Kind::Live, "Channel " + std::to_string(i));
    item.url = "http://tv.example/live/u/p/" + std::to_string(i) + ".ts";
    item.stream_id = 100 + i;
    items.push_back(item);
  }
  catalog->live = make_section(std::move(items));
  return catalog;
}

// Ctrl is released right after the press, so the presses that follow are plain keys.
void with_ctrl(FramedApp& f, Key key) {
  f.gui.io().KeyCtrl = true;
  f.press(key);
  f.gui.io().KeyCtrl = false;
}

}  // namespace

TEST(ShortcutKeys, SearchRefreshAndEscapeOutsideThePlayer) {
  Store store;
  store.playlists = {xtream_playlist(1)};
  store.active = 1;
  FramedApp f(store);
  f.app.catalogue.loading.reset();
  f.app.pairing.last_poll = f.h.mono_now;
  f.app.navigation.search = "news";
  f.app.dialogs.details = make_item(Kind::Movie, "Film");
  // The details dialog is open, so Ctrl+F asks for no focus, F5 starts no load and the search text
  // stays.
  with_ctrl(f, Key::F);
  f.press(Key::F5);
  EXPECT_FALSE(f.app.navigation.focus_search);  // a dialog is open
  EXPECT_TRUE(f.h.loads.empty());
  EXPECT_EQ(f.app.navigation.search, "news");
  f.app.dialogs.details.reset();
  f.frame();

  // Ctrl+F only sets focus_search; the following frame's top bar takes that request and focuses
  // the box.
  with_ctrl(f, Key::F);
  f.frame();  // the top bar takes the request
  f.press(Key::F5);
  EXPECT_EQ(f.h.loads.size(), 1u);
  f.app.catalogue.loading.reset();
  with_ctrl(f, Key::R);
  EXPECT_EQ(f.h.loads.size(), 2u);
  f.app.catalogue.loading.reset();
  // A plain R is not a refresh, so the load count stays at 2.
  f.press(Key::R);  // without Ctrl
  EXPECT_EQ(f.h.loads.size(), 2u);
  // Focus leaves the search box first, so Escape reaches the app and empties the search.
  ImGui::SetWindowFocus(nullptr);  // leave the search box
  f.press(Key::Escape);
  EXPECT_EQ(f.app.navigation.search, "");
}

TEST(ShortcutKeys, ArrowsWalkTheLiveListAndEnterPlays) {
  // A playlist file (without a provider login) exists, so Live TV shows its list, not the welcome screen.
  Store store;
  // The file playlist is not made active, so no guide job can start, as the check below confirms.
  store.playlists = {m3u_file_playlist(2)};
  FramedApp f(store);
  f.app.catalogue.install(live_catalog(60));
  f.app.navigation.screen = Screen::browse(Kind::Live);
  // The first Down selects row 0 when nothing was selected.
  f.press(Key::Down);
  EXPECT_EQ(f.app.list_state(Kind::Live).selected, 0u);
  ASSERT_EQ(f.h.guide_jobs.size(), 0u);  // no provider login without an active playlist
  for (int i = 0; i < 4; ++i) f.press(Key::Down);
  EXPECT_EQ(f.app.list_state(Kind::Live).selected, 4u);

  // Walking past the list's bottom edge scrolls just far enough to show the selected row.
  const float view = f.app.list_state(Kind::Live).view_height;
  ASSERT_GT(view, 0.0f);
  // The index of the first row not wholly in view. With a 420 px view and a 50 px pitch this is 8.
  // Row 8 spans 400 to 450, so the expected offset is 8 * 50 + 50 - 420 = 30, which puts the row's
  // bottom at the view's bottom.
  const size_t first_hidden = static_cast<size_t>(view / kChannelRowPitch);
  while (*f.app.list_state(Kind::Live).selected < first_hidden) f.press(Key::Down);
  EXPECT_FLOAT_EQ(f.app.list_state(Kind::Live).scroll_offset,
                  static_cast<float>(first_hidden) * kChannelRowPitch + kChannelRowPitch - view);
  f.press(Key::Enter);
  ASSERT_TRUE(f.app.playback.now_playing);
  EXPECT_EQ(f.app.playback.now_playing->item.name, "Channel " + std::to_string(first_hidden));

  // Arrows elsewhere do nothing here.
  FramedApp g;
  g.app.catalogue.install(live_catalog(3));
  g.app.navigation.screen = Screen::browse(Kind::Movie);
  g.press(Key::Down);
  EXPECT_FALSE(g.app.list_state(Kind::Live).selected);
}

TEST(PlayerKeys, EscapeClosesMenuThenFullscreenThenLeaves) {
  FramedApp f;
  f.app.navigation.screen = Screen{Screen::Home};
  f.play_live();
  f.app.playback.player_menu = PlayerMenu::Audio;
  f.app.playback.fullscreen = true;
  // Each Escape undoes one layer: first the menu, then fullscreen, then the player screen. The
  // last returns to Home while playback goes on.
  f.press(Key::Escape);
  EXPECT_FALSE(f.app.playback.player_menu);
  EXPECT_TRUE(f.app.playback.fullscreen);
  f.press(Key::Escape);
  EXPECT_FALSE(f.app.playback.fullscreen);
  EXPECT_TRUE(f.app.navigation.screen.is(Screen::Player));
  f.press(Key::Escape);
  EXPECT_TRUE(f.app.navigation.screen.is(Screen::Home));
  EXPECT_TRUE(f.app.playback.now_playing);  // goes on in the mini player
}

TEST(PlayerKeys, SpeedVolumeMuteSeekAndStats) {
  FramedApp f;
  Item movie = make_item(Kind::Movie, "Film");
  movie.url = "http://tv.example/movie/u/p/1.mkv";
  f.app.play_item(movie, "");
  f.player->doubles["speed"] = 1.0;
  // The fake keeps reporting a speed of 1.0, so ] writes 1.25 and [ then writes 0.75, each stepped
  // from that same reported value.
  f.press(Key::RightBracket);
  EXPECT_EQ(f.player->written("speed"), "1.25");
  f.press(Key::LeftBracket);
  EXPECT_EQ(f.player->written("speed"), "0.75");
  f.player->doubles["volume"] = 148;
  // The volume stops at 150 and is also saved in the settings. A Down from 3 stops at 0 and does
  // not unmute. A later Up from 10 unmutes once.
  f.press(Key::Up);
  EXPECT_EQ(f.player->volumes.back(), 150);
  EXPECT_EQ(f.app.store.settings.volume, 150);
  f.player->doubles["volume"] = 3;
  f.player->flags["mute"] = true;
  f.press(Key::Down);
  EXPECT_EQ(f.player->volumes.back(), 0);
  EXPECT_TRUE(f.player->mutes.empty());  // 0 does not unmute
  f.player->doubles["volume"] = 10;
  f.press(Key::Up);
  EXPECT_EQ(f.player->mutes, std::vector<bool>{false});
  f.player->doubles["time-pos"] = 60;
  // At position 60 the fake records a seek of 10.
  f.press(Key::Right);
  EXPECT_EQ(f.player->seeks, std::vector<double>{10});
  f.press(Key::I);
  EXPECT_TRUE(f.app.playback.show_stats);
  f.player->flags["pause"] = false;
  f.press(Key::Space);
  EXPECT_EQ(f.player->pauses, std::vector<bool>{true});
}

TEST(PlayerKeys, LiveArrowsChangeChannelAndLTogglesTheList) {
  FramedApp f;
  f.app.catalogue.install(live_catalog(3));
  f.app.navigation.screen = Screen::browse(Kind::Live);
  const Item first = f.app.catalogue.catalog->live.items[0];
  f.app.play_item(first, "");
  // Left from the first channel wraps to the last, and the list selection follows the channel.
  // PageDown from there wraps back to channel 0. A live channel never seeks.
  f.press(Key::Left);  // wraps to the last channel
  EXPECT_EQ(f.app.playback.now_playing->item.name, "Channel 2");
  EXPECT_EQ(f.app.list_state(Kind::Live).selected, 2u);
  f.press(Key::PageDown);
  EXPECT_EQ(f.app.playback.now_playing->item.name, "Channel 0");
  EXPECT_TRUE(f.player->seeks.empty());
  f.press(Key::L);
  EXPECT_EQ(f.app.playback.player_menu, PlayerMenu::ChannelList);
  f.press(Key::L);
  EXPECT_FALSE(f.app.playback.player_menu);
}

TEST(PlayerKeys, AHeldKeySwitchesOnceButStepsRepeat) {
  FramedApp f;
  f.play_live();
  f.player->doubles["volume"] = 50;
  f.player->flags["pause"] = false;
  auto hold = [&](Key key) {
    f.gui.io().KeysDown[static_cast<int>(key)] = true;
    // Ten frames of 0.1 s each hold the key for one second. Toggle keys (I, L and Space) act once,
    // while Up repeats, so more than one volume is written.
    for (int i = 0; i < 10; ++i) f.gui.frame([&] { f.app.update(f.h.ctx); }, 0.1f);  // a second held
    f.gui.io().KeysDown[static_cast<int>(key)] = false;
    f.frame();
  };
  hold(Key::I);
  EXPECT_TRUE(f.app.playback.show_stats);
  hold(Key::L);
  EXPECT_EQ(f.app.playback.player_menu, PlayerMenu::ChannelList);
  hold(Key::Space);
  EXPECT_EQ(f.player->pauses, std::vector<bool>{true});
  hold(Key::Up);
  EXPECT_GT(f.player->volumes.size(), 1u);
}

TEST(ShortcutKeys, OneEscapeEmptiesTheSearchBoxWhateverItHeldWhenFocused) {
  Store store;
  store.playlists = {xtream_playlist(1)};
  store.active = 1;
  FramedApp f(store);
  f.app.catalogue.loading.reset();
  f.frame();
  const std::optional<DrawnText> hint = find_drawn(search_hint(f.app.navigation.screen));
  ASSERT_TRUE(hint.has_value()) << all_drawn_text();
  const ImVec2 box = hint->centre();
  // A point 400 px left of the box's centre, on the same line.
  const ImVec2 elsewhere(box.x - 400, box.y);  // the top bar's blank part, left of the box
  auto click = [&](ImVec2 at) { f.gui.click(at, [&] { f.app.update(f.h.ctx); }); };
  auto type = [&](const char* text) {
    for (const char* c = text; *c; ++c) {
      // Each byte goes through unsigned char, so a byte above 127 is not passed as a negative
      // value.
      f.gui.io().AddInputCharacter(static_cast<unsigned char>(*c));
      f.frame();
    }
  };
  // A click on the box gives it the keys, and a click elsewhere takes them away again, so the "x"
  // typed after that is lost.
  click(box);
  type("Fi");
  ASSERT_EQ(f.app.navigation.search, "Fi");
  click(elsewhere);  // the box lets go
  type("x");
  ASSERT_EQ(f.app.navigation.search, "Fi");
  click(box);  // and takes the keys again, starting from "Fi"
  type("lm");
  ASSERT_EQ(f.app.navigation.search, "Film");
  // One Escape empties the search. The next two frames show the box neither restores "Film" nor
  // takes keys anymore.
  f.press(Key::Escape);
  EXPECT_EQ(f.app.navigation.search, "");
  f.frame();
  f.frame();
  EXPECT_EQ(f.app.navigation.search, "") << "the box does not put back what it held";
  type("x");
  EXPECT_EQ(f.app.navigation.search, "") << "and no longer takes the keys";
}
