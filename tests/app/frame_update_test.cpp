#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "support/frame_harness.hpp"

namespace {

Store two_playlists(uint64_t active) {
  Store store;
  store.playlists = {xtream_playlist(1, "First"), m3u_file_playlist(2)};
  store.playlists[1].name = "Second";
  store.active = active;
  return store;
}

}  // namespace

TEST(FrameRepaint, ScheduleFollowsPlaybackLoadingToastsAndIdle) {
  FramedApp f;
  // The welcome screen's pairing panel keeps its own schedule; the playlist manager shows none.
  f.app.navigation.screen = Screen{Screen::Playlists};
  f.app.pairing.last_poll = f.h.mono_now;  // no pairing poll due
  EXPECT_DOUBLE_EQ(f.next_repaint(), 20.0);
  f.app.catalogue.loading = LoadingState{};
  EXPECT_DOUBLE_EQ(f.next_repaint(), 0.5);
  f.app.catalogue.loading.reset();
  f.play_live();
  EXPECT_NEAR(f.next_repaint(), 0.033, 1e-9) << "the spinner of a stream that loads turns";
  f.app.playback.now_playing->status = PlaybackStatus{PlaybackStatus::Playing};
  EXPECT_DOUBLE_EQ(f.next_repaint(), 0.25);
  f.player->flags["pause"] = true;  // read back by the frame
  EXPECT_NEAR(f.next_repaint(), 0.4, 1e-9) << "the player's controls show while paused";
  f.app.leave_player();
  EXPECT_DOUBLE_EQ(f.next_repaint(), 20.0);
  f.app.toast_str("Stream link copied", ToastKind::Info);
  EXPECT_DOUBLE_EQ(f.next_repaint(), 0.25);
}

TEST(FrameRepaint, PairingPollAtMostOncePerMinuteAndAlwaysARepaintWithin60s) {
  FramedApp f;
  f.app.navigation.screen = Screen{Screen::Playlists};  // no pairing panel on screen, which polls more often
  f.app.pairing.poll_running = false;
  f.app.pairing.last_poll.reset();
  f.frame();
  EXPECT_EQ(f.h.pairing_jobs.size(), 1u);
  EXPECT_FALSE(f.h.pairing_jobs[0].register_device && f.app.store.device);
  f.app.pairing.poll_running = false;  // the poll answered
  f.h.mono_now += 59.9;
  f.frame();
  EXPECT_EQ(f.h.pairing_jobs.size(), 1u);
  f.h.mono_now += 0.1;
  f.frame();
  EXPECT_EQ(f.h.pairing_jobs.size(), 2u);
  f.app.pairing.poll_running = false;
  f.h.mono_now -= 500;  // a clock that went backwards counts as no time
  f.frame();
  EXPECT_EQ(f.h.pairing_jobs.size(), 2u);
  // Idle with a toast-free, stopped app the pairing request still bounds the wait.
  f.app.pairing.last_poll = f.h.mono_now;
  f.h.ctx.waker->take_deadline();
  f.gui.frame([&] { f.app.update(f.h.ctx); });
  EXPECT_LE(*f.h.ctx.waker->take_deadline() - f.h.gui_now, 60.0);
}

TEST(FrameLayout, PlayerScreenWithoutAnythingLoadedBecomesHome) {
  FramedApp f;
  f.app.navigation.screen = Screen{Screen::Player};
  f.frame();
  EXPECT_TRUE(f.app.navigation.screen.is(Screen::Home));
}

TEST(FrameLayout, ToastsSitHigherWhileTheMiniPlayerShows) {
  FramedApp f;
  f.app.navigation.screen = Screen{Screen::Home};
  f.play_live();
  f.app.toast_str("Playlist saved", ToastKind::Success);
  auto toast_bottom = [&] {
    for (int i = 0; i < 3; ++i) f.frame();
    ImGuiWindow* window = nullptr;
    f.gui.frame([&] {
      f.app.update(f.h.ctx);
      window = ImGui::FindWindowByName("##toasts");
    });
    return window ? window->Pos.y + window->Size.y : -1.0f;
  };
  const float on_player = toast_bottom();
  f.app.leave_player();
  const float over_mini_player = toast_bottom();
  EXPECT_NEAR(on_player, 740 - 22, 1.0);
  EXPECT_NEAR(on_player - over_mini_player, 253.25, 1.0);
}

TEST(FrameStop, StoppingReturnsToTheScreenThePlayerWasOpenedFrom) {
  FramedApp f;
  f.app.navigation.screen = Screen::browse(Kind::Movie);
  f.play_live();
  EXPECT_TRUE(f.app.navigation.screen.is(Screen::Player));
  f.app.playback.fullscreen = true;
  f.app.stop_playback();
  EXPECT_EQ(f.player->commands, std::vector<std::vector<std::string>>{{"stop"}});
  EXPECT_FALSE(f.app.playback.now_playing);
  EXPECT_EQ(f.app.navigation.screen, Screen::browse(Kind::Movie));
  EXPECT_FALSE(f.app.playback.fullscreen);
  EXPECT_EQ(f.h.fullscreen_calls, std::vector<bool>{false});

  // From the mini player on Home the screen stays Home.
  f.app.navigation.screen = Screen{Screen::Home};
  f.play_live();
  f.app.leave_player();
  f.app.stop_playback();
  EXPECT_TRUE(f.app.navigation.screen.is(Screen::Home));
}

TEST(FrameRemoval, RemovingTheActivePlaylistStopsPlaybackAndLoadsTheNext) {
  FramedApp f(two_playlists(1));
  f.app.catalogue.install(std::make_shared<Catalog>());
  f.play_live();
  f.app.dialogs.confirm_remove = 1;
  f.app.remove_playlist(1);
  EXPECT_FALSE(f.app.dialogs.confirm_remove);
  EXPECT_FALSE(f.app.playback.now_playing);
  EXPECT_FALSE(f.app.catalogue.catalog);
  EXPECT_EQ(f.app.store.active, 2u);
  ASSERT_EQ(f.h.loads.size(), 1u);
  EXPECT_EQ(f.h.loads[0].playlist_id, 2u);
  EXPECT_TRUE(f.h.loads[0].use_cache);
  ASSERT_FALSE(f.app.toasts.empty());
  EXPECT_EQ(f.app.toasts.back().text, "Removed \xE2\x80\x9C" "First\xE2\x80\x9D");

  // The last playlist: nothing active, nothing loads.
  f.h.loads.clear();
  f.app.remove_playlist(2);
  EXPECT_FALSE(f.app.store.active);
  EXPECT_FALSE(f.app.catalogue.loading);
  EXPECT_TRUE(f.h.loads.empty());
}

TEST(FrameRemoval, RemovingAnotherPlaylistKeepsPlaybackAndCatalogue) {
  FramedApp f(two_playlists(1));
  auto shown = std::make_shared<Catalog>();
  f.app.catalogue.install(shown);
  f.play_live();
  f.app.remove_playlist(2);
  EXPECT_TRUE(f.app.playback.now_playing);
  EXPECT_EQ(f.app.catalogue.catalog, shown);
  EXPECT_EQ(f.app.store.active, 1u);
  EXPECT_TRUE(f.h.loads.empty());
}

TEST(FrameInstaller, InstallStartsOneDownloadAndTheOfferStays) {
  FramedApp f;
  f.app.start_installer();
  EXPECT_TRUE(f.h.installer_jobs.empty());  // no offer
  f.app.dialogs.update_offer = UpdateInfo{"0.7.0", "https://dl.example/setup.exe", "Notes"};
  f.app.start_installer();
  f.app.start_installer();  // a download already runs
  EXPECT_EQ(f.h.installer_jobs.size(), 1u);
  EXPECT_TRUE(f.app.dialogs.installer_download);
  EXPECT_TRUE(f.app.dialogs.update_offer);
}

TEST(FrameDialogs, EscapeClosesDetailsAndTheUpdateOfferStaysDuringADownload) {
  FramedApp f;
  f.app.dialogs.details = make_item(Kind::Movie, "Film");
  f.frame();
  f.press(Key::Escape);
  EXPECT_FALSE(f.app.dialogs.details);

  f.app.dialogs.update_offer = UpdateInfo{"0.7.0", "https://dl.example/setup.exe", "Notes"};
  f.app.dialogs.installer_download = std::make_shared<DownloadProgress>();
  f.frame();
  f.press(Key::Escape);
  EXPECT_TRUE(f.app.dialogs.update_offer);
  f.app.dialogs.installer_download.reset();
  f.press(Key::Escape);
  EXPECT_FALSE(f.app.dialogs.update_offer);
}

TEST(FrameDialogs, BackdropClickClosesTheRemovalQuestion) {
  FramedApp f(two_playlists(1));
  f.app.dialogs.confirm_remove = 2;
  f.frame();
  f.frame();
  f.gui.click(ImVec2(30, 30), [&] { f.app.update(f.h.ctx); });
  EXPECT_FALSE(f.app.dialogs.confirm_remove);
  EXPECT_EQ(f.app.store.playlists.size(), 2u);
}

namespace {

// The colour the dialog backdrop drawn in the last frame gives a pixel of `under`: the black dimming
// rectangle over the whole display, blended over it as the renderer does, as "r,g,b".
std::string backdrop_over(ImU32 under) {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const ImDrawData* data = ImGui::GetDrawData();
  for (int l = 0; l < data->CmdListsCount; ++l) {
    const ImVector<ImDrawVert>& v = data->CmdLists[l]->VtxBuffer;
    for (int i = 0; i + 3 < v.Size; ++i) {
      if (v[i].pos.x != 0 || v[i].pos.y != 0 || v[i + 2].pos.x != display.x || v[i + 2].pos.y != display.y) continue;
      if ((v[i].col & 0x00ffffff) != 0) continue;  // the backdrop is black, more or less transparent
      const ImVec4 dim = ImGui::ColorConvertU32ToFloat4(v[i].col);
      const ImVec4 base = ImGui::ColorConvertU32ToFloat4(under);
      auto channel = [&](float d, float b) { return std::to_string(static_cast<int>(std::lround((d * dim.w + b * (1 - dim.w)) * 255))); };
      return channel(dim.x, base.x) + "," + channel(dim.y, base.y) + "," + channel(dim.z, base.z);
    }
  }
  return "no backdrop";
}

}  // namespace

TEST(FrameDialogs, TheBackdropDarkensFullyWithoutFurtherInput) {
  FramedApp f(two_playlists(1));
  // The theme's backdrop: black at alpha 170 (the fixture keeps the toolkit's colours otherwise).
  ImGui::GetStyle().Colors[ImGuiCol_ModalWindowDimBg] = ImGui::ColorConvertU32ToFloat4(IM_COL32(0, 0, 0, 170));
  f.app.catalogue.loading.reset();  // nothing else asks for frames
  f.app.pairing.last_poll = f.h.mono_now;
  f.app.navigation.screen = Screen{Screen::Playlists};
  f.app.dialogs.form = PlaylistForm{};
  // The frames the window draws after the click that opened the dialog ...
  for (int i = 0; i < 3; ++i) f.frame();
  f.h.ctx.waker->take_deadline();
  f.frame();
  // ... then only those the program asks for, over three seconds.
  double waited = 0;
  for (int i = 0; i < 600; ++i) {
    const std::optional<double> asked = f.h.ctx.waker->take_deadline();
    const double delay = std::max(asked ? *asked - f.h.gui_now : 1e9, 1.0 / 60);
    if (waited + delay > 3.0) break;
    waited += delay;
    f.h.gui_now += delay;
    f.gui.frame([&] { f.app.update(f.h.ctx); }, static_cast<float>(delay));
  }
  EXPECT_EQ(backdrop_over(IM_COL32(20, 13, 40, 255)), "7,4,13");
  EXPECT_GT(f.next_repaint(), 1.0) << "no more repaints once the backdrop is dark";
}

// A toast that quotes a name too long for its eight rows shortens the name, not the sentence: what
// happened ("… to favorites") still shows at its end.
TEST(FrameLayout, AToastAboutALongNameEndsWithWhatHappened) {
  FramedApp f(two_playlists(1));
  std::string name = "The";
  while (name.size() < 2000) name += " extraordinarily long channel name";
  const Item item = make_item(Kind::Live, name);
  f.app.item_action(item, ItemAction::ToggleFavorite, false);
  f.app.item_action(item, ItemAction::ToggleFavorite, false);
  ASSERT_EQ(f.app.toasts.size(), 2u);
  for (int i = 0; i < 3; ++i) f.frame();
  for (const char* start : {"Added \xE2\x80\x9CThe extraordinarily", "Removed \xE2\x80\x9CThe extraordinarily"})
    EXPECT_TRUE(find_drawn(start, "##toasts")) << start << "\n" << all_drawn_text();
  EXPECT_EQ(find_all_drawn("\xE2\x80\xA6\xE2\x80\x9D to", "##toasts").size(), 1u) << all_drawn_text();
  EXPECT_EQ(find_all_drawn("\xE2\x80\xA6\xE2\x80\x9D from", "##toasts").size(), 1u) << all_drawn_text();
  EXPECT_EQ(find_all_drawn("favorites", "##toasts").size(), 2u) << all_drawn_text();
  const ImGuiWindow* window = ImGui::FindWindowByName("##toasts");
  ASSERT_NE(window, nullptr);
  EXPECT_LE(window->Size.x, 380.0f);
  EXPECT_LE(window->Size.y, 2 * (11 + 8 * 14 + 11 + 6) + 2);
}
